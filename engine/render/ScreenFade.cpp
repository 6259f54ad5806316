/*
 * Moves an alpha value towards a target at a constant rate and draws it as one quad over the
 * screen. fadeTo() sets target and rate, update() advances alpha until it arrives, and the overlay
 * callback registered in onEnable() reads the current value when it is called.
 */
#include "engine/render/ScreenFade.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "engine/render/Renderer.h"

namespace engine {

void ScreenFade::fadeTo(float target, float seconds) {
    target_ = mathf::clamp01(std::isfinite(target) ? target : 0);
    // The negated test also sends NaN down the immediate path.
    if (!(seconds > 0)) {
        alpha = target_;
        rate_ = 0;
        return;
    }
    // Going from 0.25 to 1 over 3 s gives 0.25 per second.
    rate_ = std::fabs(target_ - alpha) / seconds;
}

void ScreenFade::update() {
    if (rate_ <= 0) return;
    const float dt = ignoreTimeScale ? time().unscaledDeltaTime() : time().deltaTime();
    alpha = mathf::moveTowards(alpha, target_, rate_ * dt);
    if (alpha == target_) rate_ = 0;
}

void ScreenFade::onEnable() {
    auto* r = engine().system<Renderer>();
    if (!r) return;
    Ref<ScreenFade> self(this);
    source_ = r->addOverlaySource([self](DrawList2D& list, Vec2 screen) {
        const ScreenFade* f = self.get();
        if (!f) return;
        const float a = mathf::clamp01(f->alpha) * f->color.a;
        if (a <= 0) return;
        list.addQuad(nullptr, {0, 0}, screen, {0, 0}, {1, 1},
                     {f->color.r, f->color.g, f->color.b, a});
    });
}

void ScreenFade::onDisable() {
    if (auto* r = engine().system<Renderer>(); r && source_) r->removeSource(source_);
    source_ = 0;
}

}  // namespace engine
