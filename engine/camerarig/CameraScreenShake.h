// A short shake of the followed point, fading out over its duration.
#pragma once

#include "engine/camerarig/CameraComponent.h"
#include "engine/core/math/Vec.h"

namespace engine {

class CameraScreenShake : public CameraComponent {
public:
    float Frequency = 25;  ///< shakes a second

    /// Starts a shake of `strength` m lasting `duration` s (a stronger one replaces it).
    void Shake(float strength, float duration);
    /// This frame's world-space offset; advances the shake by the frame.
    Vec3 GetShake();
    bool Shaking() const { return left_ > 0; }

private:
    float strength_ = 0, duration_ = 0, left_ = 0, phase_ = 0;
};

}  // namespace engine
