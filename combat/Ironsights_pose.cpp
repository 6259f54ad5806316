// Ironsights: the stance offsets and the aim and hip poses, with their bob scales, the bob
// animator's pace and the sights sounds.
#include <cmath>

#include "combat/CameraControl.h"
#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/InputControl.h"
#include "combat/Ironsights.h"
#include "combat/PlayerWeapons.h"
#include "combat/SmoothMouseLook.h"
#include "combat/WeaponBehavior.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Mathf.h"

namespace game {

namespace {

using engine::mathf::moveTowards;

// Idle sway: amplitude (units) and angular rates (radians per s of scene time).
constexpr float kIdleSwayAim = 0.0005f, kIdleSwaySwim = 0.003f, kIdleSwayHip = 0.0012f;
// One full sway takes about 5.0 s sideways (2π / 1.25) and 4.2 s up and down (2π / 1.5). As the
// two differ, the weapon traces a slow loop that repeats after some 25 s, not a straight line.
constexpr float kIdleRateX = 1.25f, kIdleRateY = 1.5f;
constexpr float kRunCancelledBob = -0.01f;  ///< units the weapon drops in a cancelled run
constexpr float kSprintXReturn = 0.25f;     ///< run x offset lost per s standing still
constexpr float kStrafeShare = 0.1f;        ///< strafe input to x offset, times strafeSideAmt
constexpr float kRunPoseMaxFall = 0.75f;    ///< units of fall that end the run pose
constexpr float kLeanShare = 1.0f / 60;     ///< lean to x offset
constexpr float kForwardRunInput = 0.75f;   ///< forward input that keeps the run bob

}  // namespace

// The height test keeps the stance low while the camera is still rising after the crouched flag
// has cleared. With a standing height of 1, it stays low until the camera reaches 0.85.
bool Ironsights::low() const {
    const FPSRigidBodyWalker& walker = *FPSWalker;
    return walker.crouched || walker.midPos < kLowShare * walker.standingCamHeight;
}

// Chooses this frame's offsets and field of view from the walker's state; hipPosition and aimPose
// then add the offsets up. It has to run before aimPose, which replaces nextFov with the zoom
// value, whereas hipPose leaves the nextFov set here.
void Ironsights::stancePose(const WeaponBehavior& w, float dt) {
    const FPSRigidBodyWalker& walker = *FPSWalker;
    const bool aiming = FPSPlayerComponent->zoomed;
    // During a melee swing a zoomed weapon does not count as steadily aimed, so it gets the hip's
    // offsets and sway.
    const bool steadyAim = aiming && w.meleeSwingDelay == 0;
    // There are two ways into the run pose: an upright, uncancelled sprint at full camera height,
    // or crawling or sprinting while proneRisen is false. The second does not look at
    // cancelSprint, so the branch below has to test it again.
    const bool runPose = walker.fallingDistance < kRunPoseMaxFall && !aiming && !walker.jumping &&
                         ((walker.sprintActive && !walker.crouched && !walker.cancelSprint &&
                           walker.midPos >= walker.standingCamHeight && walker.proneRisen) ||
                          (!reloading && !walker.proneRisen && !walker.crouched &&
                           (walker.prone || walker.sprintActive)));

    if (!walker.moving) {
        PlayIdleAnim();
        nextFov = defaultFov;
        horizontalGunPosAmt = w.unzoomXPosition;
        // The run offset drains slowly here, 0.1 units in 0.4 s, and is left out of
        // horizontalGunPosAmt. What remains is where the offset starts from when the player moves
        // again.
        if (sprintXPositionAmt > 0)
            sprintXPositionAmt = moveTowards(sprintXPositionAmt, 0, kSprintXReturn * dt);
        const bool crouchPose = low() && !aiming && !reloading;
        sideMove = crouchPose ? w.crouchXPosition : 0.f;
        bobMove = crouchPose ? w.crouchYPosition : 0.f;
    } else if (runPose && (walker.cancelSprint || (reloading && !walker.sprintReload))) {
        nextFov = defaultFov;
        // Only the height changes in a cancelled run. The side offsets and the bob animation keep
        // what an earlier frame gave them, so the weapon dips without jumping sideways.
        bobMove = kRunCancelledBob;
        if (!walker.prone) switchMove = 0;
    } else if (runPose) {
        if (walker.grounded) {
            PlaySprintingAnim();
        } else {
            PlayIdleAnim();
        }
        // Crawling shares the run pose but keeps the normal view.
        const bool runView =
            !walker.prone && (walker.forwardSprintOnly ? walker.inputY != 0 : walker.moving);
        nextFov = runView ? sprintFov : defaultFov;
        // At 60 frames a second the step is about 0.27 units, so a smaller offset is reached in a
        // single frame.
        sprintXPositionAmt =
            moveTowards(sprintXPositionAmt, reloading ? 0.f : w.sprintXPosition, kOffsetRate * dt);
        horizontalGunPosAmt = sprintXPositionAmt + w.unzoomXPosition;
        sideMove = 0;
        bobMove = reloading ? 0.f : gunup + w.sprintYPosition;
    } else {
        if (walker.grounded) {
            PlayWalkingAnim();
        } else {
            PlayIdleAnim();
        }
        nextFov = defaultFov;
        sprintXPositionAmt = moveTowards(sprintXPositionAmt, 0, kOffsetRate * dt);
        horizontalGunPosAmt = sprintXPositionAmt + w.unzoomXPosition;
        if (reloading) {
            sideMove = 0;
        } else if (!steadyAim) {
            sideMove = low() ? w.crouchXPosition : 0.f;
        }
        // aimPose adds bobMove to the sights' height, so any walking offset left here would lift
        // the sights off the line of aim.
        if (reloading || steadyAim) {
            bobMove = 0;
        } else {
            bobMove = low() ? w.crouchWalkYPosition : w.walkYPosition;
        }
    }

    if (walker.moving) {
        idleX = idleY = 0;
    } else {
        // Steady aim is tested before swimming, so a swimmer who aims gets the small aim sway.
        // With the hip sway and an idleSwayAmt of 2, the peak is 0.0012 * 2 = 0.0024 units.
        float amp = kIdleSwayHip * w.idleSwayAmt;
        if (steadyAim) {
            amp = kIdleSwayAim * w.zoomIdleSwayAmt;
        } else if (walker.swimming) {
            amp = kIdleSwaySwim * w.swimIdleSwayAmt;
        }
        // Both waves run on level time whatever the amplitude, so a change of stance alters the
        // size of the sway but not its phase.
        const float t = time().timeSinceLevelLoad();
        idleX = std::sin(kIdleRateX * t) * amp;
        idleY = std::sin(kIdleRateY * t) * amp;
    }
}

// Decides between aimPose and hipPose. A possible backstab raises the weapon without the zoom
// button, but not while the weapon is shooting; the checks further down apply to both cases.
bool Ironsights::aimPoseAllowed(const WeaponBehavior& w) const {
    const FPSPlayer& player = *FPSPlayerComponent;
    if (!player.zoomed && !(player.canBackstab && !w.shooting)) return false;
    const float now = time().time();
    const PlayerWeapons* inv = PlayerWeaponsComponent.get();
    // With no inventory the switch counts as long past, but the weapon index falls back to 0, and
    // index 0 is refused below.
    const float switchTime = inv ? inv->switchTime : -16.f;
    const int current = inv ? inv->currentWeapon : 0;
    // A block-type zoom gives way to the hip pose for one fire interval after each shot.
    const bool blockedByShot = !player.canBackstab && w.zoomIsBlock && !w.shootFromBlock &&
                               now - w.shootStartTime < w.fireRate;
    // The time limits are strict: after a last-round reload that began at 10 s and takes 0.5 s,
    // the aim pose returns once the clock has passed 10.5 s.
    return player.hitPoints > 1 && now > switchTime + w.readyTimeAmt && !reloading &&
           current != 0 && !blockedByShot && now > w.reloadLastStartTime + w.reloadLastTime;
}

// Adds up the hip target without changing any state. A leanAmt of 0.6 shifts x by 0.01, and full
// strafe input with a strafeSideAmt of 0.2 shifts it by 0.02. Depth is the weapon's plain hip
// value, which hipPose may replace for a run.
engine::Vec3 Ironsights::hipPosition(const WeaponBehavior& w) const {
    const FPSRigidBodyWalker& walker = *FPSWalker;
    return {
        horizontalGunPosAmt + sideMove + idleX + side + walker.leanAmt * kLeanShare +
            walker.inputX * kStrafeShare * strafeSideAmt,
        w.unzoomYPosition + idleY + raise + jumpmove + jumpAmt + switchMove + climbMove + bobMove,
        w.unzoomZPosition};
}

void Ironsights::playSights(const std::shared_ptr<const engine::AudioClip>& clip) {
    engine::AudioSource* src = aSource.get();
    if (!src || !clip) return;
    // The pitch follows the time scale, so at half speed the sights also sound at half pitch.
    src->pitch = time().timeScale();
    src->playOneShot(clip, 1);
}

// Both scales move in a straight line towards their targets and stop there without overshooting,
// by at most 0.4 per frame at 60 frames a second.
void Ironsights::bob(const engine::Vec3& position, const engine::Vec3& angles, float smoothDt) {
    weapPositionBobAmt =
        engine::Vec3::moveTowards(weapPositionBobAmt, position, kBobScaleRate * smoothDt);
    weapAngleBobAmt = engine::Vec3::moveTowards(weapAngleBobAmt, angles, kBobScaleRate * smoothDt);
}

// The starting speed is a parameter because some hip stances scale the current speed by the
// movement input before taking the step.
void Ironsights::bobSpeedTowards(float from, float target, float smoothDt) {
    if (engine::Animator* a = CamAndWeapAnimator.get())
        a->speed = moveTowards(from, target, kBobSpeedRate * smoothDt);
}

// Sets the targets for an aimed or backstab-ready weapon. Whatever it changes outside the pose,
// such as the walker's flag and the look sensitivity, is put back by hipPose.
void Ironsights::aimPose(const WeaponBehavior& w, float dt, float smoothDt) {
    const FPSPlayer& player = *FPSPlayerComponent;
    FPSRigidBodyWalker& walker = *FPSWalker;
    strafeSideAmt = moveTowards(strafeSideAmt, w.strafeSideZoom, kOffsetRate * dt);
    // A dead-zone aim leaves the weapon at the hip and changes only the view, so the sights sound
    // and its flag are left alone.
    if (dzAiming) {
        nextPos = hipPosition(w);
        nextFov = w.zoomFOVDz;
    } else {
        const engine::Vec3 base =
            player.canBackstab
                ? engine::Vec3{w.backstabXPosition, w.backstabYPosition, w.backstabZPosition}
                : engine::Vec3{w.zoomXPosition, w.zoomYPosition, w.zoomZPosition};
        // GunSway's side and raise count for two thirds here, so 0.03 becomes 0.02. Lean and the
        // crouch side offset are left out, since they would push the sights off centre.
        nextPos = {
            base.x + side / 1.5f + idleX + walker.inputX * kStrafeShare * strafeSideAmt,
            base.y + raise / 1.5f + idleY + bobMove + switchMove + climbMove + jumpAmt + jumpmove,
            base.z};
        const bool thirdPerson =
            CameraControlComponent && CameraControlComponent->thirdPersonActive;
        // The third-person zoom applies only when the weapon sets one above 0.
        nextFov = w.zoomFOVTp > 0 && thirdPerson ? w.zoomFOVTp : w.zoomFOV;
        // The flag makes the sound play once per raise; hipPose arms it again. During a melee
        // swing the flag stays set, so the sound waits for the swing to end.
        if (zoomSfxState && w.meleeSwingDelay == 0 && !w.unarmed) {
            playSights(sightsUpSnd);
            zoomSfxState = false;
        }
    }
    FovSmoothSpeed = yDampSpeed = 0.09f;
    zDampSpeed = 0.15f;
    // Ready to backstab: the rest keeps what the last frame set.
    if (player.canBackstab) return;
    walker.zoomSpeed = true;
    // The value is worked out from the base sensitivity each frame, so the zoom factor does not
    // pile up.
    if (SmoothMouseLook* look = MouseLookComponent.get(); look && !w.zoomIsBlock)
        look->sensitivityAmt = look->sensitivity * w.zoomSensitivity;
    bob(w.zoomBobPosition, w.zoomBobAngles, smoothDt);
    // With no movement input the target is 0, so the bob slows to a stop while the player aims
    // without moving.
    if (engine::Animator* a = CamAndWeapAnimator.get())
        bobSpeedTowards(
            a->speed,
            (walker.crouched ? zoomBobSpeedCrouch : zoomBobSpeed) * swimBobSpeedAmt * moveInputAmt,
            smoothDt);
}

// Sets the targets for the weapon at the hip and undoes what aimPose changed. The bob then follows
// the stance: run, crouch, prone or upright.
void Ironsights::hipPose(const WeaponBehavior& w, float dt, float smoothDt) {
    FPSRigidBodyWalker& walker = *FPSWalker;
    const PlayerWeapons* inv = PlayerWeaponsComponent.get();
    FovSmoothSpeed = 0.18f;
    yDampSpeed = inv && inv->switching ? 0.2f : 0.18f;
    zDampSpeed = 0.1f;
    nextPos = hipPosition(w);
    walker.zoomSpeed = false;
    if (!zoomSfxState && w.meleeSwingDelay == 0 && !w.unarmed) {
        playSights(sightsDownSnd);
        zoomSfxState = true;
    }
    if (SmoothMouseLook* look = MouseLookComponent.get()) look->sensitivityAmt = look->sensitivity;

    const engine::Animator* a = CamAndWeapAnimator.get();
    const float speed = a ? a->speed : 0.f;
    // With forwardSprintOnly, a diagonal needs at least 0.75 of forward or backward input: 0.7
    // along with some sideways input fails, while 0.3 straight ahead passes.
    const bool forwardRun =
        walker.forwardSprintOnly
            ? walker.inputY != 0 &&
                  (std::abs(walker.inputY) >= kForwardRunInput || walker.inputX == 0)
            : walker.inputY != 0 || walker.moving;
    const bool fireHeld = InputComponent && InputComponent->fireHold;
    const bool runBob = walker.sprintActive && forwardRun && !walker.cancelSprint &&
                        !walker.crouched && !walker.prone &&
                        walker.midPos >= walker.standingCamHeight && !FPSPlayerComponent->zoomed &&
                        !fireHeld;
    // Holding fire ends the run bob even while the sprint goes on, and the walker's stance then
    // picks the bob.
    if (runBob) {
        strafeSideAmt =
            moveTowards(strafeSideAmt, reloading ? 0.f : w.strafeSideSprint, kOffsetRate * dt);
        bob(w.sprintBobPosition, w.sprintBobAngles, smoothDt);
        // The current speed is scaled down before the step: at speed 1 with an input of 0.5, the
        // step towards sprintBobSpeed starts from 0.5.
        bobSpeedTowards(speed * moveInputAmt, sprintBobSpeed, smoothDt);
        // This must follow the hipPosition call, which writes the whole vector. A reload keeps the
        // hip depth.
        if (!reloading) nextPos.z = w.sprintZPosition;
        return;
    }
    strafeSideAmt =
        moveTowards(strafeSideAmt, reloading ? 0.f : w.strafeSideUnzoom, kOffsetRate * dt);
    // There is no final else: while the camera is still below standing height and the player is
    // neither crouched nor prone, the bob scales and the animator's pace keep their last values.
    if (walker.crouched) {
        bob(w.crouchBobPosition, w.crouchBobAngles, smoothDt);
        bobSpeedTowards(speed * moveInputAmt, crouchBobSpeed, smoothDt);
    } else if (walker.prone) {
        bob(w.proneBobPosition, w.proneBobAngles, smoothDt);
        bobSpeedTowards(speed * moveInputAmt, proneBobSpeed, smoothDt);
    } else if (walker.midPos >= walker.standingCamHeight) {
        // The roll grows as the swimming pace drops: at a swimBobSpeedAmt of 0.6, a roll of 3
        // becomes 5. The divisor must not be 0.
        const engine::Vec3 angles{w.walkBobAngles.x, w.walkBobAngles.y,
                                  w.walkBobAngles.z / swimBobSpeedAmt};
        bob(w.walkBobPosition, angles, smoothDt);
        bobSpeedTowards(speed, walkBobSpeed * swimBobSpeedAmt * moveInputAmt, smoothDt);
    }
}

}  // namespace game
