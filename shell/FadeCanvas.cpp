/*
 * Runs a panel through three phases, one update at a time: fade up, hold, fade away. The fade away
 * waits for StartFadeIn, and at alpha 0 the first raised transition flag decides what opens next.
 * The fader then resets itself and hides its object, ready for reuse. The level-loading panel
 * leaves this path after the hold and loads the stored scene instead.
 */
#include "shell/FadeCanvas.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "shell/PrefKeys.h"
#include "shell/ShellNames.h"

namespace game {

void FadeCanvas::reflect(engine::Reflector<FadeCanvas>& r) {
    r.field("Speed", &FadeCanvas::Speed)
        .field("time", &FadeCanvas::time)
        .field("StartFadeIn", &FadeCanvas::StartFadeIn)
        .method("OriginalState", &FadeCanvas::OriginalState);
}

void FadeCanvas::start() {
    // Remembers the configured hold before update counts it down, so that OriginalState can
    // restore it.
    defaulttime = time;
    canvas = getComponent<engine::CanvasGroup>();
    FadeOutBool = true;
    gameObject().setActive(true);
}

// A canvas group's alpha stays within 0..1, as the fade tests rely on.
void FadeCanvas::setAlpha(float a) {
    canvas->alpha = std::clamp(a, 0.0f, 1.0f);
}

void FadeCanvas::update() {
    if (!canvas) {
        if (!warnedNoGroup_) log().error("fader on '{0}' has no canvas group", gameObject().name());
        warnedNoGroup_ = true;
        return;
    }
    const float dt = Component::time().deltaTime();  // `time` here is the hold
    if (FadeOutBool) {
        // With Speed 1 and a 0.125 s frame this adds 0.25, so alpha goes from 0 to 1 in four
        // frames.
        setAlpha(canvas->alpha + 2 * Speed * dt);
        if (canvas->alpha < 1) return;
        FadeOutBool = false;
    }
    // Speed scales the hold too: 0.5 lasts half a second at Speed 1 but a quarter at Speed 2.
    this->time -= Speed * dt;
    if (this->time > 0) return;

    if (gameObject().name() == object::kLoadingLevelSelection) {
        if (LoadingToLevel) {
            // Cleared before the load, since update comes back here every frame and would request
            // the scene again.
            LoadingToLevel = false;
            engine().loadScene(prefs().getString(pref::kLevelName));
        }
        return;
    }
    if (!StartFadeIn) return;
    canvas->interactable = false;
    setAlpha(canvas->alpha - Speed * dt);
    if (canvas->alpha > 0) return;
    if (fireTransition()) {
        // Resetting before hiding means the panel fades up from alpha 0 when it is next shown.
        OriginalState();
        gameObject().setActive(false);
    }
}

bool FadeCanvas::fireTransition() {
    auto open = [](engine::Ref<engine::GameObject>& panel) {
        if (panel) panel->setActive(true);
    };
    if (BeforeLoadingToLoading) {
        BeforeLoadingToLoading = false;
        // Stored before the load because the menu's panel registry reads it on waking; 0 selects
        // the loading panel.
        prefs().setInt(pref::kPanelNumber, 0);
        engine().loadSceneAsync(scene::kMainMenu);
    } else if (LoadingToMenu) {
        LoadingToMenu = false;
        open(MainMenu);
    } else if (MenuToLevelSelection) {
        MenuToLevelSelection = false;
        open(LevelSelection);
    } else if (LevelSelectionToWeaponSelection) {
        LevelSelectionToWeaponSelection = false;
        open(WeaponSelection);
    } else if (WeaponSelectionToDogSelection) {
        WeaponSelectionToDogSelection = false;
        open(DogSelection);
    } else if (DogSelectionToLoading) {
        DogSelectionToLoading = false;
        open(LoadingLevel);
    } else {
        return false;  // faded away with nowhere to go: stays at alpha 0
    }
    return true;
}

void FadeCanvas::StartFadeOf(engine::GameObject* panel) {
    if (auto* f = panel ? panel->getComponent<FadeCanvas>() : nullptr) f->StartFadeIn = true;
}

void FadeCanvas::OriginalState() {
    FadeOutBool = true;
    StartFadeIn = false;
    time = defaulttime;
    if (canvas) {
        canvas->alpha = 0;
        canvas->interactable = true;
    }
}

}  // namespace game
