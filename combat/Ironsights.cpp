#include "combat/Ironsights.h"

#include <algorithm>
#include <cmath>

#include "combat/CombatNames.h"
#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/InputControl.h"
#include "combat/PlayerWeapons.h"
#include "combat/SmoothMouseLook.h"
#include "combat/WeaponBehavior.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Mathf.h"
#include "engine/render/Camera.h"

namespace game {

void Ironsights::reflect(engine::Reflector<Ironsights>& r) {
    r.field("zoomMode", &Ironsights::zoomMode)
        .field("reloading", &Ironsights::reloading)
        .field("defaultFov", &Ironsights::defaultFov);
}

void Ironsights::start() {
    if (!playerObj) playerObj = &gameObject();
    FPSWalker = playerObj->getComponent<FPSRigidBodyWalker>();
    FPSPlayerComponent = playerObj->getComponent<FPSPlayer>();
    if (engine::Camera* cam = engine::Camera::main(engine())) {
        mainCamera = cam;
        if (!CameraObj) CameraObj = cam->gameObject().parent();
    }
    if (CameraObj && !CamAndWeapAnimator)
        CamAndWeapAnimator = CameraObj->getComponent<engine::Animator>();
    if (CameraObj) MouseLookComponent = CameraObj->getComponent<SmoothMouseLook>();
    newFov = nextFov = defaultFov;
    PlayIdleAnim();
}

void Ironsights::setBob(bool walking, bool sprinting, bool idle) {
    if (engine::Animator* a = CamAndWeapAnimator.get()) {
        a->setBool(anim::kWalking, walking);
        a->setBool(anim::kSprinting, sprinting);
        a->setBool(anim::kIdle, idle);
    }
}

void Ironsights::moveBobSpeed(float target) {
    if (engine::Animator* a = CamAndWeapAnimator.get())
        a->speed =
            engine::mathf::moveTowards(a->speed, target, kBobSpeedRate * time().smoothDeltaTime());
}

void Ironsights::update() {
    const float dt = time().deltaTime();
    if (time().timeScale() <= 0 || dt <= 0 || time().smoothDeltaTime() <= 0) return;
    FPSRigidBodyWalker* walker = FPSWalker.get();
    FPSPlayer* player = FPSPlayerComponent.get();
    if (!walker || !player) return;
    if (PlayerWeapons* inv = PlayerWeapons::Instance.get())
        WeaponBehaviorComponent = inv->CurrentWeaponBehaviorComponent;
    const WeaponBehavior* weapon = WeaponBehaviorComponent.get();

    // How hard the player pushes the stick (1 while running) sets the bob animator's pace.
    const InputControl* in = player->InputComponent.get();
    const float dz = in ? in->deadzone : 0.f;
    moveInputSpeed = walker->sprintActive
                         ? 1.f
                         : engine::mathf::clamp01(
                               std::max(std::abs(walker->inputX), std::abs(walker->inputY) + dz));
    moveInputAmt = engine::mathf::moveTowards(moveInputAmt, moveInputSpeed, kMoveInputRate * dt);

    const bool runPose = walker->fallingDistance < 0.75f && !player->zoomed && !walker->jumping &&
                         ((walker->sprintActive && !walker->crouched && !walker->cancelSprint &&
                           walker->midPos >= walker->standingCamHeight && walker->proneRisen) ||
                          (!reloading && !walker->proneRisen && !walker->crouched &&
                           (walker->prone || walker->sprintActive)));
    if (!walker->moving) {
        nextFov = defaultFov;
        PlayIdleAnim();
    } else if (runPose && !walker->cancelSprint) {
        if (walker->grounded) {
            PlaySprintingAnim();
        } else {
            PlayIdleAnim();
        }
        nextFov = !walker->prone && walker->inputY != 0 ? sprintFov : defaultFov;
    } else {
        if (walker->grounded) {
            PlayWalkingAnim();
        } else {
            PlayIdleAnim();
        }
        nextFov = defaultFov;
    }
    if (player->zoomed && weapon && !weapon->unarmed) nextFov = weapon->zoomFOV;

    // The bob animator's pace by stance.
    if (player->zoomed) {
        moveBobSpeed((walker->crouched ? zoomBobSpeedCrouch : zoomBobSpeed) * moveInputAmt);
    } else if (walker->sprintActive && walker->canRun) {
        moveBobSpeed(sprintBobSpeed);
    } else if (walker->crouched) {
        moveBobSpeed(crouchBobSpeed);
    } else if (walker->prone) {
        moveBobSpeed(proneBobSpeed);
    } else {
        moveBobSpeed(walkBobSpeed * moveInputAmt);
    }

    walker->zoomSpeed = player->zoomed;
    // Aiming slows the look by the weapon's zoom sensitivity (a block-type zoom does not).
    if (SmoothMouseLook* look = MouseLookComponent.get()) {
        const bool aimed = player->zoomed && weapon && !weapon->zoomIsBlock;
        look->sensitivityAmt = look->sensitivity * (aimed ? weapon->zoomSensitivity : 1.f);
    }
    if (engine::Camera* cam = mainCamera.get()) {
        FovSmoothSpeed = player->zoomed ? 0.09f : 0.18f;
        newFov = engine::mathf::smoothDamp(cam->fieldOfView, nextFov, dampFOV, FovSmoothSpeed,
                                           engine::mathf::kInfinity, dt);
        cam->fieldOfView = newFov;
    }
}

}  // namespace game
