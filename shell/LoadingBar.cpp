/*
 * Drives the fill of two images from a routine that start launches by name. Each pass adds speed
 * times the frame time, then may wait in a stage, which sets the next speed and clears its own
 * gate. Once the first image is full, each pass asks the FadeCanvas two parents up to fade in.
 */
#include "shell/LoadingBar.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "shell/FadeCanvas.h"

namespace game {

void LoadingBar::reflect(engine::Reflector<LoadingBar>& r) {
    // start launches myUpdate by this name, so the routine has to stay registered under it.
    r.field("speed", &LoadingBar::speed).method(kMyUpdateName, &LoadingBar::myUpdate);
}

void LoadingBar::awake() {
    if (loadingbar) loadingbar->fillAmount = 0;
}

void LoadingBar::start() {
    startRoutine(kMyUpdateName);
}

engine::Routine LoadingBar::myUpdate() {
    auto fill = [](engine::Ref<engine::Image>& bar, float add) {
        if (bar) bar->fillAmount = std::clamp(bar->fillAmount + add, 0.0f, 1.0f);
    };
    for (;;) {
        const float add = speed * time().deltaTime();
        fill(loadingbar, add);
        fill(loadingbar2, add);
        const float f = loadingbar ? loadingbar->fillAmount : 0;

        // At most one stage a pass, tried in order; a stage whose gate is clear is skipped.
        if (OnlyOnce && f >= 0.2f && f <= 0.3f) {
            // Speed and gate change only after the wait, so the gate still reads true during the
            // pause.
            co_await engine::WaitSeconds(0.2f);
            speed = 0.1f;
            OnlyOnce = false;
        } else if (OnlyOnce1 && f >= 0.4f && f <= 0.6f) {
            co_await engine::WaitSeconds(0.15f);
            speed = 0.05f;
            OnlyOnce1 = false;
        } else if (OnlyOnce2 && f >= 0.61f && f <= 0.7f) {
            if (auto* r = engine().system<engine::Renderer>()) r->quality().setLevel(0);
            co_await engine::WaitSeconds(0.25f);
            speed = 0.2f;
            OnlyOnce2 = false;
        } else if (OnlyOnce3 && !OnlyOnce2 && f >= 0.61f && f <= 0.7f) {
            co_await engine::WaitSeconds(0.25f);
            speed = 0.25f;
            OnlyOnce3 = false;
        }
        // The fill does not move during a pause, so f still holds.
        if (f >= 0.8f && OnlyOnce4) {
            // With no upper limit, this stage cannot be jumped over as the ranges above can; even
            // a full bar waits here before the fade.
            co_await engine::WaitSeconds(0.6f);
            speed = 0.3f;
            OnlyOnce4 = false;
        }
        if (f >= 1) {
            engine::GameObject* panel =
                gameObject().parent() ? gameObject().parent()->parent() : nullptr;
            if (auto* fader = panel ? panel->getComponent<FadeCanvas>() : nullptr) {
                // The loop does not end at full, so later passes write both fields again.
                fader->time = 0;
                fader->StartFadeIn = true;
            }
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace game
