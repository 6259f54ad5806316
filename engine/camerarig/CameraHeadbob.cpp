/*
 * Computes the bob as a sine of the engine's time along the camera's up axis, keeping no state
 * between calls.
 */
#include "engine/camerarig/CameraHeadbob.h"

#include <cmath>

#include "engine/camerarig/CameraController.h"
#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"

namespace engine {

Vec3 CameraHeadbob::GetHeadbobModifier(float distance) const {
    // The negated comparison also turns a NaN amplitude into no bob.
    if (!Enabled || !controller_ || !(Amplitude > 0)) return {};
    const float d = std::isfinite(distance) ? std::max(distance, 0.0f) : 0.0f;
    // With the default 10 m the factor is 1 at 0 m, 0.5 at 10 m and 0.25 at 30 m.
    const float fade = FadeDistance > 0 ? FadeDistance / (FadeDistance + d) : 1.0f;
    const float phase = 2 * mathf::kPi * Frequency * controller_->time().time();
    return controller_->Transform.Up() * (Amplitude * fade * std::sin(phase));
}

}  // namespace engine
