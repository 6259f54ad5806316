/*
 * Places the player's weapon and sets the camera's field of view each frame by easing current
 * values toward targets chosen from recoil, stance and movement. start() collects the components
 * from the player, the main camera and its parent; update() then runs the steps in a fixed order
 * and ends in either the aiming or the hip pose. Smoothing comes before kickBack(), so a new
 * recoil target is first followed one frame later. The helpers use the walker and player without
 * checking them, relying on the early returns in update().
 */
#include "combat/Ironsights.h"

#include <algorithm>
#include <cmath>

#include "combat/CamAndWeapAnims.h"
#include "combat/CameraControl.h"
#include "combat/CombatNames.h"
#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/InputControl.h"
#include "combat/PlayerWeapons.h"
#include "combat/SmoothMouseLook.h"
#include "combat/WeaponBehavior.h"
#include "combat/WeaponPivot.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/math/EulerParts.h"
#include "engine/core/math/Mathf.h"
#include "engine/render/Camera.h"

namespace game {

namespace {

// Passed as the top speed of the damping calls, so the smoothing times alone decide how fast a
// value moves.
constexpr float kNoLimit = engine::mathf::kInfinity;

/// An Euler angle as -180..180.
float signedAngle(float degrees) {
    // 350 becomes -10 while 180 stays 180. The input is expected within 0..360, as a single turn
    // is taken off.
    return degrees > 180 ? degrees - 360 : degrees;
}

}  // namespace

void Ironsights::reflect(engine::Reflector<Ironsights>& r) {
    r.field("zoomMode", &Ironsights::zoomMode)
        .field("reloading", &Ironsights::reloading)
        .field("defaultFov", &Ironsights::defaultFov)
        .field("switchMove", &Ironsights::switchMove)
        .field("climbMove", &Ironsights::climbMove)
        .field("dzAiming", &Ironsights::dzAiming)
        .field("side", &Ironsights::side)
        .field("raise", &Ironsights::raise)
        .field("weapAngleBobAmt", &Ironsights::weapAngleBobAmt)
        .method("PlayWalkingAnim", &Ironsights::PlayWalkingAnim)
        .method("PlaySprintingAnim", &Ironsights::PlaySprintingAnim)
        .method("PlayIdleAnim", &Ironsights::PlayIdleAnim);
}

void Ironsights::start() {
    // References that are already set are kept; only empty ones are looked up. The camera has to
    // come before the weapon object, which may be taken from its CameraControl.
    if (!playerObj) playerObj = &gameObject();
    FPSWalker = playerObj->getComponent<FPSRigidBodyWalker>();
    FPSPlayerComponent = playerObj->getComponent<FPSPlayer>();
    InputComponent = playerObj->getComponent<InputControl>();
    if (engine::Camera* cam = engine::Camera::main(engine())) {
        mainCamera = cam;
        CameraControlComponent = cam->gameObject().getComponent<CameraControl>();
        if (!CameraObj) CameraObj = cam->gameObject().parent();
    }
    if (CameraObj) {
        MouseLookComponent = CameraObj->getComponent<SmoothMouseLook>();
        CamAndWeapAnimsComponent = CameraObj->getComponent<CamAndWeapAnims>();
        if (!CamAndWeapAnimator) CamAndWeapAnimator = CameraObj->getComponent<engine::Animator>();
    }
    if (!weaponObj && CameraControlComponent) weaponObj = CameraControlComponent->weaponObj;
    if (weaponObj) PlayerWeaponsComponent = weaponObj->getComponentInChildren<PlayerWeapons>(true);
    if (FPSPlayerComponent) WeaponPivotComponent = FPSPlayerComponent->WeaponPivotComponent;
    if (!WeaponPivotComponent && weaponObj)
        WeaponPivotComponent = weaponObj->getComponentInChildren<WeaponPivot>(true);
    tempGunPos = {};
    auto& src = playerObj->addComponent<engine::AudioSource>();
    src.playOnAwake = false;
    src.spatialBlend = 0;
    aSource = &src;
    // nextFov needs a real angle before the first update, because fieldOfView() eases the camera
    // toward it at once.
    newFov = nextFov = defaultFov;
    PlayIdleAnim();
}

// All three flags are written together, so none is left over from the previous state. Without an
// animator nothing happens.
void Ironsights::setBob(bool walking, bool sprinting, bool idle) {
    if (engine::Animator* a = CamAndWeapAnimator.get()) {
        a->setBool(anim::kWalking, walking);
        a->setBool(anim::kSprinting, sprinting);
        a->setBool(anim::kIdle, idle);
    }
}

void Ironsights::refreshWeapon() {
    // The inventory hands over its current weapon; a switch it made without telling the
    // sights is picked up here.
    PlayerWeapons* inv = PlayerWeaponsComponent.get();
    // Falls back to the shared inventory when start() found none under the weapon object.
    if (!inv) inv = PlayerWeapons::Instance.get();
    if (!inv) return;
    WeaponBehavior* current = inv->CurrentWeaponBehaviorComponent.get();
    // A null current weapon changes nothing: the sights keep the last one and its gun object.
    if (current && current != WeaponBehaviorComponent.get()) {
        WeaponBehaviorComponent = current;
        gun = gunObj = &current->gameObject();
    }
}

void Ironsights::update() {
    const float dt = time().deltaTime();
    const float smoothDt = time().smoothDeltaTime();
    // A paused game has no time step, and damping over a step of zero could divide by it.
    if (time().timeScale() <= 0 || dt <= 0 || smoothDt <= 0) return;
    FPSRigidBodyWalker* walker = FPSWalker.get();
    FPSPlayer* player = FPSPlayerComponent.get();
    if (!walker || !player) return;
    refreshWeapon();
    const WeaponBehavior* weapon = WeaponBehaviorComponent.get();
    if (!weapon) return;
    const WeaponBehavior& w = *weapon;

    // The smoothing time itself moves by at most 1 per second, so going from 0.1 to 0.2 takes a
    // tenth of a second and the gun's motion does not jerk when the target changes.
    yDampSpeedAmt = engine::mathf::moveTowards(yDampSpeedAmt, yDampSpeed, dt);
    smoothPosition(dt);
    fieldOfView(dt);
    kickBack(w);
    stancePose(w, dt);
    applyPosition(smoothDt);
    pitchParent(smoothDt);
    jumpOffset(player->zoomed);
    moveInput(dt);
    if (aimPoseAllowed(w)) {
        aimPose(w, dt, smoothDt);
    } else {
        hipPose(w, dt, smoothDt);
    }
}

void Ironsights::smoothPosition(float dt) {
    const SmoothMouseLook* look = MouseLookComponent.get();
    // Shortly after the player has been moved and while standing still, the gun snaps to its
    // target instead of visibly gliding there. Without a look component it is always smoothed.
    const bool teleported =
        look && time().time() - look->playerMovedTime < kTeleportSnap && !FPSWalker->moving;
    if (teleported) {
        newPos = nextPos;
        zPosRec = zPosRecNext;
        return;
    }
    using engine::mathf::smoothDamp;
    // The damp "speeds" serve as smoothing times, so a larger value is slower. x and y share one,
    // z has its own, and dampVel carries the velocities from frame to frame.
    newPos.x = smoothDamp(newPos.x, nextPos.x, dampVel.x, yDampSpeedAmt, kNoLimit, dt);
    newPos.y = smoothDamp(newPos.y, nextPos.y, dampVel.y, yDampSpeedAmt, kNoLimit, dt);
    newPos.z = smoothDamp(newPos.z, nextPos.z, dampVel.z, zDampSpeed, kNoLimit, dt);
    zPosRec = smoothDamp(zPosRec, zPosRecNext, recZDamp, kKickSmoothTime, kNoLimit, dt);
}

void Ironsights::fieldOfView(float dt) {
    engine::Camera* cam = mainCamera.get();
    if (!cam) return;
    // Easing starts from the camera's actual angle rather than the last newFov, so a change made
    // elsewhere is picked up smoothly.
    newFov =
        engine::mathf::smoothDamp(cam->fieldOfView, nextFov, dampFOV, FovSmoothSpeed, kNoLimit, dt);
    // Uses the main camera's angle from before this frame's step, so it must stay ahead of the
    // assignment below to keep that timing.
    if (engine::Camera* weapCam = WeapCameraObj.get())
        weapCam->fieldOfView = cam->fieldOfView - weaponCamFovDiff;
    cam->fieldOfView = newFov;
}

void Ironsights::kickBack(const WeaponBehavior& w) {
    // For kKickBackTime after a shot the recoil amount rules, chosen by zoom. After that the gun
    // goes to the pull-back scaled by fireHoldMult, or to 0 if the weapon has none.
    if (time().time() - w.shootStartTime < kKickBackTime) {
        zPosRecNext = FPSPlayerComponent->zoomed ? w.kickBackAmtZoom : w.kickBackAmtUnzoom;
    } else {
        zPosRecNext = w.pullBackAmt != 0 ? w.pullBackAmt * w.fireHoldMult : 0.f;
    }
}

void Ironsights::applyPosition(float smoothDt) {
    const engine::Vec3 anim =
        CamAndWeapAnimsComponent ? CamAndWeapAnimsComponent->weapPosAnim : engine::Vec3{};
    // Recoil acts along z only. The animation's z is subtracted while its x and y are added.
    tempGunPos = {newPos.x + anim.x * weapPositionBobAmt.x,
                  newPos.y + anim.y * weapPositionBobAmt.y,
                  newPos.z + zPosRec - anim.z * weapPositionBobAmt.z};
    engine::GameObject* g = gun.get();
    if (!g) return;
    // An unarmed weapon, and any weapon during the first kLoadSettle seconds of a level, keeps its
    // own position; tempGunPos is computed regardless.
    if (!WeaponBehaviorComponent->unarmed && time().timeSinceLevelLoad() > kLoadSettle)
        g->transform().setLocalPosition(tempGunPos);
    if (engine::GameObject* parent = g->parent()) {
        engine::Transform& t = parent->transform();
        // Turning the parent about a separate pivot in pitchParent() also shifts its position, so
        // it is drawn back to its origin at a steady rate without overshooting.
        t.setLocalPosition(
            engine::Vec3::moveTowards(t.localPosition(), {}, kParentSettle * smoothDt));
    }
}

void Ironsights::pitchParent(float smoothDt) {
    engine::GameObject* parent = gun ? gun->parent() : nullptr;
    if (!parent) return;
    const engine::Vec3 offset =
        WeaponPivotComponent ? WeaponPivotComponent->animOffsetTarg : engine::Vec3{};
    const float animPitch =
        CamAndWeapAnimsComponent ? CamAndWeapAnimsComponent->weapAngleAnim.y : 0.f;
    // The target pitch is in degrees: an offset x of 0.5 and an animation pitch of 0.2 with a bob
    // amount of 1 give 3 + 1.3 = 4.3.
    pivotAmt = engine::mathf::smoothDampAngle(pivotAmt,
                                              6 * offset.x + 6.5f * animPitch * weapAngleBobAmt.y,
                                              dampVel2, kPivotSmoothTime, kNoLimit, smoothDt);
    engine::Transform& t = parent->transform();
    // rotateAround adds to the present rotation, so only the remaining difference is applied: a
    // pitch of 358 reads as -2, and a pivotAmt of 3 then turns it by 5. Applying pivotAmt itself
    // would build up every frame.
    rotateAmtNeutral =
        engine::mathf::deltaAngle(signedAngle(engine::eulerPitch(t.localRotation())), pivotAmt);
    // Without a pivot point of its own the parent turns about its own origin.
    const engine::Vec3 about = pivot ? pivot->transform().position() : t.position();
    t.rotateAround(about, t.right(), rotateAmtNeutral);
}

void Ironsights::jumpOffset(bool aiming) {
    const FPSRigidBodyWalker& walker = *FPSWalker;
    // A fall must exceed 1.25 to count, so small steps down do not move the gun.
    if (walker.jumping || walker.fallingDistance > 1.25f) {
        if (aiming) {
            jumpmove = -0.01f;
        } else {
            // airTime is a moment, not a duration: the gun lifts for the first 0.175 seconds after
            // it, then drops.
            jumpmove = time().time() - walker.airTime < 0.175f ? 0.015f : -0.025f;
        }
    } else {
        jumpmove = 0;
    }
}

void Ironsights::moveInput(float dt) {
    const FPSRigidBodyWalker& walker = *FPSWalker;
    swimBobSpeedAmt = walker.swimming ? std::max(0.01f, swimBobSpeedFactor) : 1.f;
    const float dz = InputComponent ? InputComponent->deadzone : 0.f;
    // Sprinting counts as full input. Otherwise the larger axis wins, with the dead zone added to
    // y: inputs of 0.3 and 0.5 with a dead zone of 0.2 give 0.7, and sums above 1 are cut to 1.
    moveInputSpeed = walker.sprintActive
                         ? 1.f
                         : engine::mathf::clamp01(
                               std::max(std::abs(walker.inputX), std::abs(walker.inputY) + dz));
    // The amount follows at a limited rate, so starting or stopping blends in over several frames.
    moveInputAmt = engine::mathf::moveTowards(moveInputAmt, moveInputSpeed, kMoveInputRate * dt);
}

}  // namespace game
