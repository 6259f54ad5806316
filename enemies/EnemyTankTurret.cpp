/*
 * Aims a tank's turret and barrel at its target and decides whether the gun fires. Each frame
 * checks the range first, then halts or releases the tank if so configured, casts the barrel's ray
 * to set the gun's Fire flag, and last turns turret and barrel. The ray therefore tests the aim
 * reached in the frame before. The aiming steps pick a signed input, which Rotate and Elevate turn
 * into a limited local angle.
 */
#include "enemies/EnemyTankTurret.h"

#include <cmath>

#include "enemies/DesignerValue.h"
#include "enemies/EnemyFireScript.h"
#include "enemies/EnemyNames.h"
#include "enemies/EnemyTankController.h"
#include "enemies/EnemyTankMovement.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

namespace {

/// Degrees in [0, 360) taken into (-180, 180].
float signedAngle(float degrees) {
    // For example 350 becomes -10, while 180 stays 180. Only one turn is taken off.
    return degrees > 180 ? degrees - 360 : degrees;
}

}  // namespace

void EnemyTankTurret::reflect(engine::Reflector<EnemyTankTurret>& r) {
    using T = EnemyTankTurret;
    r.field("StopWhenEnemySpotted", &T::StopWhenEnemySpotted)
        .field("AimRotateValue", &T::AimRotateValue)
        .field("ElvRotateValue", &T::ElvRotateValue);
}

void EnemyTankTurret::start() {
    zeroIfNaN(*this, {{"turnSpeed", &turnSpeed},
                      {"minRotation", &minRotation},
                      {"maxRotation", &maxRotation},
                      {"minElevation", &minElevation},
                      {"maxElevation", &maxElevation}});
    movement_ = getComponent<EnemyTankMovement>();
    controller_ = getComponent<EnemyTankController>();
    gun_ = getComponent<EnemyFireScript>();
}

void EnemyTankTurret::update() {
    if (!Target) return;
    const engine::Vec3 aim = Target->transform().position();
    // A target at exactly 70 already counts as out of range.
    if (engine::Vec3::distance(transform().position(), aim) >= kEngageRange) {
        if (StopWhenEnemySpotted) {
            if (EnemyTankMovement* m = movement_.get()) m->setEnabled(true);
            if (EnemyTankController* c = controller_.get()) c->setEnabled(true);
        }
        return;
    }
    if (StopWhenEnemySpotted) {
        // The movement writes its throttle every frame, so it must be off for the 0 below to last.
        // The controller stays enabled to act on that 0.
        if (EnemyTankMovement* m = movement_.get()) m->setEnabled(false);
        if (EnemyTankController* c = controller_.get()) c->accel = 0;
    }
    if (engine::Transform* barrel = elevator ? &elevator->transform() : nullptr)
        if (auto* physics = engine().system<engine::PhysicsWorld>())
            if (auto hit =
                    physics->raycast(barrel->position(), barrel->forward(),
                                     engine::mathf::kInfinity, engine::PhysicsWorld::kAllLayers))
                if (EnemyFireScript* gun = gun_.get())
                    gun->Fire = hit->layer == soldier::kPlayerLayer;
    AimRotater(aim);
    AimElevator(aim);
}

void EnemyTankTurret::AimRotater(const engine::Vec3& targetPosition) {
    engine::Transform* turret = rotator ? &rotator->transform() : nullptr;
    if (!turret) return;
    // Signed distance of the target from the turret's vertical plane, positive to the right. It is
    // a length, not an angle: the 0.1 dead band is about 0.1 degrees at 50 m but over 1 degree at
    // 5 m.
    const float d = engine::Vec3::dot(targetPosition - turret->position(), turret->right());
    AimRotateValue = std::fabs(d) > kFastAim ? 1 : 0.2f;
    if (std::fabs(d) > kYawDeadBand) Rotate(d > 0 ? AimRotateValue : -AimRotateValue);
}

void EnemyTankTurret::AimElevator(const engine::Vec3& targetPosition) {
    engine::Transform* barrel = elevator ? &elevator->transform() : nullptr;
    if (!barrel) return;
    // Positive when the target lies above the barrel's plane, which asks for a raise.
    const float d = engine::Vec3::dot(targetPosition - barrel->position(), barrel->up());
    ElvRotateValue = std::fabs(d) > kFastAim ? 0.3f : 0.2f;
    // No dead band: a target on the plane counts as below.
    Elevate(d > 0 ? ElvRotateValue : -ElvRotateValue);
}

void EnemyTankTurret::Rotate(float input) {
    engine::Transform* turret = rotator ? &rotator->transform() : nullptr;
    if (!turret) return;
    const float v = engine::mathf::clamp(input, -1.0f, 1.0f);
    const engine::Vec3 e = turret->localEulerAngles();
    // Made signed before limiting, so that 350 passes limits of -30 to 30 as -10 instead of being
    // clamped to 30.
    float yaw = signedAngle(e.y + v * turnSpeed * time().fixedDeltaTime());
    // A result below -180 is still possible after one turn is taken off; -200 is wrapped to 160.
    if (std::fabs(yaw) > 180) yaw = signedAngle(engine::mathf::repeat(yaw, 360));
    // With both limits 0 the clamp is skipped, since it would hold the turret at 0.
    if (std::fabs(minRotation) + std::fabs(maxRotation) > 0)
        yaw = engine::mathf::clamp(yaw, minRotation, maxRotation);
    turret->setLocalEulerAngles({e.x, yaw, e.z});
}

void EnemyTankTurret::Elevate(float input) {
    engine::Transform* barrel = elevator ? &elevator->transform() : nullptr;
    if (!barrel) return;
    // Negated because a positive turn about local X tips the barrel down, while a positive input
    // means up.
    const float u = engine::mathf::clamp(-input, -1.0f, 1.0f);
    const engine::Vec3 e = barrel->localEulerAngles();
    float pitch = signedAngle(e.x + u * turnSpeed * time().fixedDeltaTime());
    if (std::fabs(pitch) > 180) pitch = signedAngle(engine::mathf::repeat(pitch, 360));
    // The limits swap and change sign for the same reason: elevations of -5 to 15 become pitches
    // of -15 to 5.
    pitch = engine::mathf::clamp(pitch, -maxElevation, -minElevation);
    barrel->setLocalEulerAngles({pitch, e.y, e.z});
}

}  // namespace game
