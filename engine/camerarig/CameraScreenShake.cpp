/*
 * Runs one shake at a time, its strength falling linearly to zero. GetShake uses up the frame's
 * time, so a second call in a frame would shorten the shake.
 */
#include "engine/camerarig/CameraScreenShake.h"

#include <cmath>

#include "engine/camerarig/CameraController.h"
#include "engine/core/math/Mathf.h"

namespace engine {

void CameraScreenShake::Shake(float strength, float duration) {
    if (!(strength > 0) || !(duration > 0) || !std::isfinite(strength + duration)) return;
    // Compares with what is left of the running shake: one of strength 1 at half its duration
    // counts as 0.5, so a new 0.6 replaces it.
    if (Shaking() && strength_ * (left_ / duration_) > strength) return;
    strength_ = strength;
    duration_ = left_ = duration;
}

Vec3 CameraScreenShake::GetShake() {
    if (!Shaking() || !controller_) return {};
    const float dt = controller_->DeltaTime();
    left_ = std::max(left_ - dt, 0.0f);
    phase_ += 2 * mathf::kPi * Frequency * dt;
    const float s = strength_ * (left_ / duration_);
    const CameraTransform& t = controller_->Transform;
    // The factor 1.3 keeps the two axes out of step, so the path is not a plain circle.
    return t.Right() * (s * std::sin(phase_)) + t.Up() * (s * std::cos(phase_ * 1.3f));
}

}  // namespace engine
