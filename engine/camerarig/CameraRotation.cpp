/*
 * Holds yaw and pitch as the source of the camera's rotation: changes to them end in apply(),
 * which rewrites the controller's rotation with no roll. Input and auto-rotation share
 * RotateHorizontally, so both add to turned_, which the degree events read, and both restart the
 * untouched_ timer that smart follow waits on. Smart follow changes yaw_ directly and does
 * neither.
 */
#include "engine/camerarig/CameraRotation.h"

#include <cmath>

#include "engine/camerarig/CameraController.h"
#include "engine/camerarig/CameraTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Mathf.h"

namespace engine {

namespace {
float finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}
}  // namespace

void CameraRotation::Initialize(CameraController& controller) {
    CameraComponent::Initialize(controller);
    const Vec3 e = controller.Transform.Rotation.eulerAngles();
    yaw_ = e.y;
    // Brings angles above 180 to their negative form, so that 350 becomes -10 and is not clamped
    // to MaxPitch.
    pitch_ = e.x > 180 ? e.x - 360 : e.x;
    pitch_ = mathf::clamp(pitch_, MinPitch, MaxPitch);
    apply();
}

void CameraRotation::apply() {
    if (controller_) controller_->Transform.Rotation = Quat::euler(pitch_, yaw_, 0);
}

void CameraRotation::UpdateAutoRotate() {
    if (!AutoRotate || !controller_) return;
    // RotateHorizontally multiplies by HorizontalSpeed, so dividing here keeps the turn at
    // AutoRotateSpeed degrees a second; the floor prevents a division by zero.
    RotateHorizontally(AutoRotateSpeed * controller_->DeltaTime() /
                       std::max(HorizontalSpeed, 1e-6f));
}

void CameraRotation::UpdateSmartFollow() {
    if (!SmartFollow || !controller_) return;
    untouched_ += controller_->DeltaTime();
    if (untouched_ < SmartFollowDelay) return;
    // The target is the first CameraTarget the controller registered.
    for (CameraComponent* c : controller_->CameraComponents()) {
        auto* target = dynamic_cast<CameraTarget*>(c);
        if (!target || !target->Target) continue;
        const float heading = target->Target->transform().rotation().eulerAngles().y;
        const float gap = mathf::deltaAngle(yaw_, heading);
        const float step = SmartFollowSpeed * controller_->DeltaTime();
        // Limited to the gap itself, so the last step lands on the heading instead of swinging
        // past it.
        yaw_ += mathf::clamp(gap, -step, step);
        apply();
        return;
    }
}

void CameraRotation::RotateHorizontally(float amount) {
    const float d = finite(amount) * HorizontalSpeed;
    if (d == 0) return;
    untouched_ = 0;
    yaw_ = std::fmod(yaw_ + d, 360.0f);
    // Unlike yaw_, this total is not wrapped at 360; turns in opposite directions cancel out.
    turned_ += d;
    apply();
}

void CameraRotation::RotateVertically(float amount) {
    const float d = finite(amount) * VerticalSpeed;
    if (d == 0) return;
    untouched_ = 0;
    pitch_ = mathf::clamp(pitch_ + d, MinPitch, MaxPitch);
    apply();
}

void CameraRotation::CheckRotationDegreesEvents() {
    for (DegreeEvent& e : RotationEvents) {
        if (e.fired || std::fabs(turned_) < e.degrees) continue;
        // Set before the action runs, so a check made from inside the action does not fire it
        // again.
        e.fired = true;
        if (e.action) e.action();
    }
}

}  // namespace engine
