/*
 * Turns the body about the vertical from the look axis, with a sideways offset of random sign
 * added each frame. update first settles the angle and the kick gathered in totalOffsetX, then
 * picks a target from the angle or the ladder. The body eases towards that target rather than
 * snapping to it.
 */
#include "combat/playerrotate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Random.h"

namespace game {

void playerrotate::reflect(engine::Reflector<playerrotate>& r) {
    r.field("rotationX", &playerrotate::rotationX).field("climbing", &playerrotate::climbing);
}

float playerrotate::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

void playerrotate::start() {
    originalRotation = transform().localRotation();
}

void playerrotate::update() {
    const float dt = time().deltaTime();
    sensitivityX = input().button(kAim) ? aimSens : normalSens;
    const float turn = input().axis(kLookAxis) * sensitivityX;
    rotationX += turn;

    // The kick comes back towards zero from either side, after the delay.
    float back =
        std::copysign(std::clamp(resetSpeed * dt, 0.0f, std::abs(totalOffsetX)), totalOffsetX);
    if (resetDelay > 0) {
        resetDelay = std::max(0.0f, resetDelay - dt);
        back = 0;
    }
    if (random().value() < 0.5f) offsetX = -offsetX;
    if (std::abs(totalOffsetX) < maxKickback)
        totalOffsetX += offsetX;
    else
        resetDelay *= 0.5f;

    rotationX = ClampAngle(rotationX, minimumX, maximumX) + offsetX - back;
    if (turn < 0) totalOffsetX += turn;
    totalOffsetX -= back;

    // The ladder's heading also becomes the new zero of rotationX, so after the climb the look
    // goes on from there.
    if (climbing) {
        ladderrotation = engine::Quat::lookRotation(ladderforward, engine::Vec3::up());
        tRotation = originalRotation = ladderrotation;
        rotationX = 0;
    } else {
        tRotation = originalRotation * engine::Quat::angleAxis(rotationX, engine::Vec3::up());
    }
    // From kTurnRate * dt / smoothFactor at rest up to kTurnRate * dt once the kick reaches one
    // degree. The clamp needs smoothFactor to be at least 1.
    const float share = std::clamp(std::abs(totalOffsetX) * smoothFactor, 1.0f, smoothFactor) *
                        kTurnRate * dt / smoothFactor;
    engine::Transform& tr = transform();
    tr.setLocalRotation(engine::Quat::slerp(tr.localRotation(), tRotation, share));
}

}  // namespace game
