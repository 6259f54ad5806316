/*
 * FadeAndLoadLevel prepares the image and starts one of two routines that change its alpha frame
 * by frame. The fade-in ends by switching the fader object off, the fade-out by requesting a scene
 * reload. SwitchOff is registered by name so that invoke can call it after a delay.
 */
#include "combat/LevelLoadFade.h"

#include "combat/CombatNames.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Mathf.h"
#include "engine/ui/Image.h"

namespace game {

void LevelLoadFade::reflect(engine::Reflector<LevelLoadFade>& r) {
    r.method(kSwitchOffName, &LevelLoadFade::SwitchOff);
}

void LevelLoadFade::SwitchOff() {
    if (LevelLoadFadeobj) LevelLoadFadeobj->setActive(false);
}

void LevelLoadFade::FadeAndLoadLevel(engine::Color color, float fadeLength, bool fadeIn) {
    if (!LevelLoadFadeobj || !fadeImage) {
        // No fader in this scene: the reload still happens, without the fade.
        if (!fadeIn) engine().reloadScene();
        return;
    }
    LevelLoadFadeobj->setLayer(layer::kFader);
    fadeImage->color = color;
    LevelLoadFadeobj->setActive(true);
    startRoutine(fadeIn ? DoFadeIn(fadeLength) : DoFadeOut(fadeLength));
}

engine::Routine LevelLoadFade::DoFadeIn(float fadeLength) {
    for (float t = 0; t < fadeLength;) {
        // Until the hold is over t stands still and the image keeps its colour. After that, 0.5 s
        // into a 2 s fade gives an alpha of 0.75.
        if (time().timeSinceLevelLoad() > kHoldAfterLoad) {
            if (engine::Image* img = fadeImage.get())
                img->color.a = engine::mathf::clamp01(1 - t / fadeLength);
            t += time().deltaTime();
        }
        co_await engine::NextFrame{};
    }
    SwitchOff();
}

engine::Routine LevelLoadFade::DoFadeOut(float fadeLength) {
    if (engine::Image* img = fadeImage.get()) img->color.a = 0;
    for (float t = 0; t < fadeLength;) {
        // Time is added before the alpha is set, so the last pass reaches full opacity. A length
        // of 0 skips the loop and reloads at once.
        t += time().deltaTime();
        if (engine::Image* img = fadeImage.get())
            img->color.a = engine::mathf::clamp01(fadeLength > 0 ? t / fadeLength : 1);
        co_await engine::NextFrame{};
    }
    engine().reloadScene();
    invoke(kSwitchOffName, kSwitchOffDelay);
}

}  // namespace game
