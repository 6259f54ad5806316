/*
 * Sums look input, kick and sway into one pitch angle each frame, then eases the camera toward it
 * from the rotation saved in start. totalOffsetY is the kick still owed: it grows with offsetY and
 * shrinks through the take-back or when the player looks down.
 */
#include "combat/camerarotate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void camerarotate::reflect(engine::Reflector<camerarotate>& r) {
    r.method("dorecoil", &camerarotate::dorecoil).field("rotationY", &camerarotate::rotationY);
}

float camerarotate::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

void camerarotate::start() {
    originalRotation = transform().localRotation();
}

void camerarotate::dorecoil(float amount) {
    // Not added to totalOffsetY, so the take-back in update does not cover this kick.
    rotationY += amount * time().deltaTime() * kRecoilRate;
}

void camerarotate::update() {
    const float dt = time().deltaTime();
    const bool aiming = input().button(kAim);
    sensitivityY = aiming ? aimSens : normalSens;
    idleSway = aiming ? 0 : kIdleSway;
    const float turn = input().axis(kLookAxis) * sensitivityY;
    rotationY += turn;

    float back = std::clamp(resetSpeed * dt, 0.0f, std::max(0.0f, totalOffsetY));
    if (resetDelay > 0) {
        resetDelay = std::max(0.0f, resetDelay - dt);
        back = 0;
    }
    // The last kick may pass the limit: with maxKickback 3, offsetY 2 and the take-back on hold,
    // the total goes 0, 2, 4, and the next frame zeroes offsetY.
    if (totalOffsetY < maxKickback) {
        totalOffsetY += offsetY;
    } else {
        resetDelay *= 0.5f;
        offsetY = 0;
    }

    rotationY = ClampAngle(rotationY, minimumY, maximumY) + offsetY - back;
    if (turn < 0) totalOffsetY += turn;
    rotationY += std::sin(time().time()) * idleSway;
    totalOffsetY = std::max(totalOffsetY - back, 0.0f);

    tRotation = originalRotation * engine::Quat::angleAxis(rotationY, engine::Vec3::left());
    // With smoothFactor 2 and dt 0.02 the share is 0.25 when no kick is owed and 0.5 from one
    // degree up. smoothFactor must be at least 1, or the clamp's bounds cross.
    const float share =
        std::clamp(totalOffsetY * smoothFactor, 1.0f, smoothFactor) * kTurnRate * dt / smoothFactor;
    engine::Transform& tr = transform();
    const engine::Vec3 now = tr.localEulerAngles();
    const float pitch = engine::Quat::slerp(tr.localRotation(), tRotation, share).eulerAngles().x;
    tr.setLocalEulerAngles({pitch, now.y, now.z});
}

}  // namespace game
