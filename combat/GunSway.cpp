/*
 * Turns the weapon root with the camera and limits the sights' offsets by how the weapon is being
 * held. start looks up the camera rig and the player's components once; update then takes the
 * current weapon from the player, derives swingAmt from swayAmount, applies it as a limit on
 * Ironsights and sets this object's local rotation. If start finds no main camera with a parent,
 * cameraObj stays null and update goes no further than swayVal.
 */
#include "combat/GunSway.h"

#include "combat/CameraControl.h"
#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/InputControl.h"
#include "combat/Ironsights.h"
#include "combat/WeaponBehavior.h"
#include "engine/core/Engine.h"
#include "engine/core/math/EulerParts.h"
#include "engine/core/math/Mathf.h"
#include "engine/render/Camera.h"

namespace game {

void GunSway::start() {
    myTransform = &gameObject();
    if (engine::Camera* cam = engine::Camera::main(engine())) {
        cameraObj = cam->gameObject().parent();
        CameraControlComponent = cam->gameObject().getComponent<CameraControl>();
    }
    if (CameraControlComponent) playerObj = CameraControlComponent->playerObj;
    if (!playerObj && FPSPlayer::Instance) playerObj = &FPSPlayer::Instance->gameObject();
    if (playerObj) {
        FPSWalkerComponent = playerObj->getComponent<FPSRigidBodyWalker>();
        IronsightsComponent = playerObj->getComponent<Ironsights>();
        FPSPlayerComponent = playerObj->getComponent<FPSPlayer>();
        InputComponent = playerObj->getComponent<InputControl>();
    }
}

void GunSway::update() {
    FPSPlayer* player = FPSPlayerComponent.get();
    if (player) WeaponBehaviorComponent = player->WeaponBehaviorComponent;
    const bool aiming = player && player->zoomed;
    swayVal = aiming ? swayAmount * 0.5f : swayAmount;
    const float dt = time().deltaTime();
    // Smooth damping divides by the time step, so a paused frame leaves here and keeps the last
    // rotation and offsets.
    if (time().timeScale() <= 0 || dt <= 0 || !cameraObj) return;
    const WeaponBehavior* w = WeaponBehaviorComponent.get();
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    Ironsights* sights = IronsightsComponent.get();

    const float unzoomed = w ? w->swayAmountUnzoomed : 1.f;
    // The first match wins, so canRun gives the smallest factor even while aiming. With all weapon
    // amounts at 1, aiming gives 0.5 * 0.025 = 0.0125, while reloading as one aims falls to the
    // last case, 0.5 * 0.035 = 0.0175.
    if (walker && walker->canRun) {
        swingAmt = swayVal * 0.02f * unzoomed;
    } else if (aiming && sights && !sights->reloading && w && w->meleeSwingDelay == 0) {
        swingAmt = swayVal * 0.025f * w->swayAmountZoomed;
    } else {
        swingAmt = swayVal * 0.035f * unzoomed;
    }

    const engine::Transform& camT = cameraObj->transform();
    const engine::Vec3 world = camT.eulerAngles();
    const bool worldYaw = !player || player->removePrefabRoot;
    float roll = 0;
    // The step starts from the camera's own roll each frame, not from the weapon's last one, so
    // the result stays within one step of it: 0.0625 * 0.02 = 0.00125 degrees at 0.02 s a frame.
    if (engine::Camera* cam = engine::Camera::main(engine()))
        roll = engine::mathf::moveTowardsAngle(engine::eulerRoll(cam->transform().localRotation()),
                                               engine::eulerRoll(camT.localRotation()),
                                               kRollFollowRate * dt);
    targetRotation = {world.x, worldYaw ? world.y : camT.localEulerAngles().y, roll};

    if (sights) {
        sights->side = engine::mathf::clamp(localSide, -swingAmt, swingAmt);
        sights->raise = engine::mathf::clamp(localRaise, -swingAmt, swingAmt);
    }
    const float kick = w && w->shooting ? w->randZkick : 0.f;
    // zDampVel carries the speed from frame to frame, so the roll eases in and out when shooting
    // changes.
    zDamp = engine::mathf::smoothDampAngle(zDamp, kick, zDampVel, kKickSmoothTime,
                                           engine::mathf::kInfinity, dt);
    const float lean = walker ? walker->leanPos : 0.f;
    // A leanPos of 0.5 takes 5 degrees off the roll.
    tempEulerAngles = {targetRotation.x, targetRotation.y,
                       targetRotation.z - kLeanRoll * lean + zDamp};
    transform().setLocalRotation(engine::Quat::euler(tempEulerAngles));
}

}  // namespace game
