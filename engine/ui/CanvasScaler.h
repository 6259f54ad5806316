// Scales a canvas to the screen: either a constant factor, or the screen's size against a
// reference resolution, matching its width, its height or a blend of both.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Behaviour<CanvasScaler> {
public:
    static constexpr float kMinFactor = 0.01f;  ///< pixels per canvas unit, the smallest kept
    static constexpr float kMaxFactor = 100;    ///< pixels per canvas unit, the largest kept

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;                ///< ConstantPixelSize: pixels per canvas unit
    Vec2 referenceResolution{1280, 720};  ///< ScaleWithScreenSize: the layout's design size
    float matchWidthOrHeight = 0;         ///< 0 match width, 1 match height, between: blend

    static void reflect(Reflector<CanvasScaler>& r);

    /// Pixels per canvas unit for a screen of this size; bad values (zero or negative
    /// reference, NaN) give 1.
    float factorFor(Vec2 screen) const;
};

}  // namespace engine
