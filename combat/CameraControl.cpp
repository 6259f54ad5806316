/*
 * Keeps the first-person camera at the player's eye. start looks up the rig's components once,
 * from playerObj, the weapon object and the parent, so playerObj must be set before it runs.
 * lateUpdate then moves the parent and turns only this object: the parent carries the position,
 * this one the view kick. camPos and stepVelocity_ carry the height smoothing from frame to frame.
 */
#include "combat/CameraControl.h"

#include <cmath>

#include "combat/CamAndWeapAnims.h"
#include "combat/CombatNames.h"
#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/GunSway.h"
#include "combat/InputControl.h"
#include "combat/Ironsights.h"
#include "combat/PlayerCharacter.h"
#include "combat/PlayerWeapons.h"
#include "combat/SmoothMouseLook.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace game {

void CameraControl::reflect(engine::Reflector<CameraControl>& r) {
    r.field("thirdPersonActive", &CameraControl::thirdPersonActive)
        .field("camSmoothSpeed", &CameraControl::camSmoothSpeed);
}

CameraControl* CameraControl::ofMainCamera(const engine::Engine& e) {
    engine::Camera* cam = engine::Camera::main(e);
    return cam ? cam->gameObject().getComponent<CameraControl>() : nullptr;
}

float CameraControl::ClampAngle(float angle, float min, float max) {
    // fmod of an infinite or NaN angle is NaN, so such an angle counts as 0.
    if (!std::isfinite(angle)) return engine::mathf::clamp(0.f, min, max);
    // fmod keeps the sign and does not wrap to the nearer side: 370 gives 10, -370 gives -10, and
    // 350 clamped to [-90, 90] gives 90.
    return engine::mathf::clamp(std::fmod(angle, 360.f), min, max);
}

void CameraControl::start() {
    if (playerObj) {
        FPSWalkerComponent = playerObj->getComponent<FPSRigidBodyWalker>();
        IronsightsComponent = playerObj->getComponent<Ironsights>();
        FPSPlayerComponent = playerObj->getComponent<FPSPlayer>();
        InputComponent = playerObj->getComponent<InputControl>();
    }
    // The player's weapon object, when there is one, wins over one set on this component.
    if (FPSPlayerComponent && FPSPlayerComponent->weaponObj)
        weaponObj = FPSPlayerComponent->weaponObj;
    if (weaponObj) {
        GunSwayComponent = weaponObj->getComponent<GunSway>();
        PlayerWeaponsComponent = weaponObj->getComponentInChildren<PlayerWeapons>(true);
    }
    if (engine::GameObject* parent = gameObject().parent()) {
        MouseLookComponent = parent->getComponent<SmoothMouseLook>();
        CamAndWeapAnimsComponent = parent->getComponent<CamAndWeapAnims>();
    }
    AnimatorComponent = gameObject().getComponent<engine::Animator>();
    offsetAmt = offset;
    currentDistance = zoomDistance = 0;
    if (playerObj) camPos = targetPos = tempLerpPos = playerObj->transform().position();
}

void CameraControl::lateUpdate() {
    if (thirdPersonActive || !playerObj) return;  // the third-person view is the scene's
    engine::GameObject* camRoot = gameObject().parent();
    FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    if (!camRoot || !walker) return;
    const float now = time().time();
    const float dt = time().deltaTime();
    targetPos = playerObj->transform().position() + engine::Vec3::up() * walker->midPos;
    if (now - movingTime < kTeleportSnap || !walker->grounded || dt <= 0) {
        // Just placed, or in the air: the camera keeps exactly to the eye.
        camPos = targetPos;
        // The speed left from before must not carry over, or the camera would swing when smoothing
        // starts again on landing.
        stepVelocity_ = 0;
    } else {
        // These are smoothing times, so the larger is slower: 0.12 s around a step against a
        // default of 0.075 s.
        const float smooth = now - walker->lastStepTime < FPSRigidBodyWalker::kStepCameraTime
                                 ? kStepSmoothSpeed
                                 : camSmoothSpeed;
        // Only the height lags; x and z follow at once.
        camPos = {targetPos.x,
                  engine::mathf::smoothDamp(camPos.y, targetPos.y, stepVelocity_, smooth,
                                            engine::mathf::kInfinity, dt),
                  targetPos.z};
    }
    tempLerpPos = camPos;
    // The bob of the walking clips and the lean move the eye in the view's own axes.
    engine::Vec3 offsetLocal{walker->leanPos, 0, 0};
    if (CamAndWeapAnims* a = CamAndWeapAnimsComponent.get()) offsetLocal += a->camPosAnim;
    camRoot->transform().setPosition(camPos + camRoot->transform().rotation() * offsetLocal);

    // The view kick of a hit eases back to the animated camera angle.
    if (dt > 0) {
        const engine::Vec3 rest =
            CamAndWeapAnimsComponent ? CamAndWeapAnimsComponent->camAngleAnim : engine::Vec3{};
        engine::Transform& t = transform();
        // Each frame undoes a share of what is left: at 0.02 s it is 6 * 0.02 = 0.12. For frames
        // longer than 1/6 s the share is clamped to 1, so the turn does not overshoot.
        t.setLocalRotation(engine::Quat::slerp(t.localRotation(), engine::Quat::euler(rest),
                                               engine::mathf::clamp01(kKickReturn * dt)));
    }
}

float CameraControl::AdjustLineOfSight(const engine::Vec3& target,
                                       const engine::Vec3& direction) const {
    auto* world = engine().system<engine::PhysicsWorld>();
    if (!world) return 0;
    auto hitInfo = world->sphereCast(target, sphereSizeTpCol, direction, zoomDistance, clipMask);
    if (!hitInfo || hitInfo->tag == tag::kUsable || hitInfo->tag == tag::kNoHitMark) return 0;
    // With zoomDistance 3 and padding 0.2 a hit at 1.5 gives -1.3, and one at 2.9 gives 0.1, so
    // the result can be positive near the far end.
    return hitInfo->distance - zoomDistance + rayTestPadding;
}

}  // namespace game
