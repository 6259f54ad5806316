/*
 * Turns a screen size into pixels per canvas unit, with every result either 1 or within
 * kMinFactor..kMaxFactor.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CanvasScaler::reflect(Reflector<CanvasScaler>& r) {
    r.field("scaleFactor", &CanvasScaler::scaleFactor)
        .field("referenceResolution", &CanvasScaler::referenceResolution)
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

float CanvasScaler::factorFor(Vec2 screen) const {
    float f = scaleFactor;
    if (scaleMode == ScaleMode::ScaleWithScreenSize) {
        // Negated comparisons also catch NaN, so log2 below gets only positive sizes.
        if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(screen.x > 0) ||
            !(screen.y > 0))
            return 1;
        // Blending in log space keeps a 2x wider and 2x lower screen at a factor of 1.
        const float m =
            std::clamp(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 0.f, 0.f, 1.f);
        // A 2560x720 screen against 1280x720 gives lw = 1, lh = 0; m = 0.5 then yields 2^0.5,
        // about 1.414.
        const float lw = std::log2(screen.x / referenceResolution.x);
        const float lh = std::log2(screen.y / referenceResolution.y);
        f = std::exp2(lw + (lh - lw) * m);
    }
    // Tested before the clamp, which would let NaN through.
    if (!std::isfinite(f) || f <= 0) return 1;
    return std::clamp(f, kMinFactor, kMaxFactor);
}

}  // namespace engine
