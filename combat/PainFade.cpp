/*
 * Shows the pain image and lowers its alpha to 0 frame by frame.
 */
#include "combat/PainFade.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/math/Mathf.h"
#include "engine/ui/Image.h"

namespace game {

void PainFade::awake() {
    if (!painImageComponent) painImageComponent = gameObject().getComponent<engine::Image>();
}

engine::Routine PainFade::FadeIn(engine::Color color, float fadeLength) {
    if (!painImageComponent) painImageComponent = gameObject().getComponent<engine::Image>();
    if (!painImageComponent || !(fadeLength > 0)) co_return;
    const float target = engine::mathf::clamp01(color.a);
    painImageComponent->color = {color.r, color.g, color.b, 0};
    // The clock runs 1.15 times as fast as deltaTime: for fadeLength 2 the alpha reaches 0 after
    // about 1.74 s, and the clamp holds it there until t reaches 6.
    for (float t = 0; t < kEndShare * fadeLength;) {
        t += time().deltaTime() * kTimeRate;
        if (engine::Image* img = painImageComponent.get())
            img->color.a = engine::mathf::clamp01(1 - t / fadeLength) * target;
        co_await engine::NextFrame{};
    }
}

}  // namespace game
