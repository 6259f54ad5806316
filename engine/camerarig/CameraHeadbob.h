// A gentle up-and-down bob of the followed point, smaller the farther the camera is.
#pragma once

#include "engine/camerarig/CameraComponent.h"
#include "engine/core/math/Vec.h"

namespace engine {

class CameraHeadbob : public CameraComponent {
public:
    bool Enabled = false;
    float Amplitude = 0.05f;  ///< m at distance 0
    float Frequency = 1.5f;   ///< bobs a second
    float FadeDistance = 10;  ///< m at which the bob has halved

    /// The world-space offset for a camera `distance` m from its target, now.
    Vec3 GetHeadbobModifier(float distance) const;
};

}  // namespace engine
