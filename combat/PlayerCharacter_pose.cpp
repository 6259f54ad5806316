// PlayerCharacter: the animator parameters and layer weights derived from the rig's movement,
// look and weapon state each frame, and the bend targets of spine and chest.
#include <cmath>

#include "combat/CameraControl.h"
#include "combat/CombatNames.h"
#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/InputControl.h"
#include "combat/Ironsights.h"
#include "combat/PlayerCharacter.h"
#include "combat/PlayerWeapons.h"
#include "combat/SmoothMouseLook.h"
#include "combat/ThirdPersonWeapons.h"
#include "combat/WeaponBehavior.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Mathf.h"

namespace game {

namespace mathf = engine::mathf;
using engine::Vec3;

namespace {

// Damping of the movement parameters (s).
constexpr float kMoveXDamp = 0.3f, kMoveYDamp = 0.4f, kStrafeDamp = 0.4f, kTurnStrafeDamp = 0.6f;
constexpr float kStrafeForwardInput = 0.5f;  ///< |inputY| above: no strafing
constexpr float kTpPressQuiet = 0.15f;       ///< s after the view toggle without turning
constexpr float kTurnFactor = 10;            ///< share per s toward the look's turn
constexpr float kTurnInput = 0.5f;           ///< degrees a frame of look turn that count
constexpr float kTurnFireShare = 0.4f;       ///< of fireUpTime: the view turns the body
constexpr float kTurnForceTime = 0.6f;       ///< s of turning that force a turn in place
// Lies just above both turn-in-place limits, 0.4 and 16, so a forced turn starts in either view.
constexpr float kForcedTurn = 16.5f;         ///< degrees, the forced facingAngleDelta
constexpr float kIdleDelay = 0.35f;          ///< s after moving before turning in place
// The limits differ because facingAngleDelta holds different things: the smoothed look turn in
// first person, the body's own yaw change in a frame in third person.
constexpr float kTurnInPlace = 0.4f, kTurnInPlaceTp = 16;        ///< degrees of facingAngleDelta
constexpr float kMeleeStepRight = 0.5f, kMeleeStepLeft = -0.4f;  ///< forwardSpeedAmt
constexpr float kRiseShare = 0.8f;   ///< of the prone transition: the legs stand
constexpr float kBackward = -0.5f;   ///< inputY at or below: moving backward
constexpr float kAimSpeed = 0.85f;   ///< "ForwardSpeed" while aiming
constexpr float kSwimBlendRate = 2;  ///< per s
constexpr float kBodyYawFactor = 5;  ///< share per s
constexpr float kSwimFireRate = 448, kSwimFireReturn = 64;  ///< degrees/s
constexpr float kSlerpTurnOff = 90;                         ///< degrees off target
constexpr float kMovingFor = 0.6f;                          ///< s
constexpr float kSlerpFast = 36, kSlerpFastRate = 128, kSlerpReturn = 64;
constexpr float kMuzzDownTime = 0.14f, kMuzzYaw = 15, kMuzzSprint = 0.07f, kMuzzProne = 0.06f;
constexpr float kBoneFast = 64, kBoneMid = 16, kBoneRate = 120, kBoneReturn = 256;
constexpr float kBoneMidYaw = 30;  ///< degrees between camera and player
constexpr float kSwimTwist = -35;  ///< degrees
constexpr float kTwistLimit = 90;  ///< degrees
constexpr float kProneArrowShare = 0.3f;
constexpr float kBashShare = 0.25f;
constexpr float kSwitchAimShare = 1.1f;  ///< of switchDuration before the raised pose
constexpr float kSwimFireShare = 0.5f;   ///< of fireUpTime, the raised pose in water
// The two shares add up to -1, so spine and chest together turn by the whole negated angOffset.
constexpr float kSpineOffsetShare = -0.6f, kChestOffsetShare = -0.4f;  ///< of angOffset
constexpr float kAngOffsetFactor = 7, kAngOffsetReturn = 9;
constexpr float kBowWalkOffset = -30, kBowCrouchOffset = -20, kBowSwimOffset = 10;
constexpr float kMeleeMoveWindow = 0.0175f;  ///< s after the swing
constexpr float kLayerDead = 8, kLayerRaise = 9, kLayer2Raise = 7, kLayerLower = 3,
                kLayer2Lower = 4;                                   ///< per s
constexpr float kBendDead = 24, kBendReload = 32, kBendLower = 24;  ///< share per s
constexpr float kBendXZ = 12, kBendY = 24;                          ///< share per s

bool swung(int type) {
    return type == PlayerCharacter::kSwungR || type == PlayerCharacter::kSwungL;
}

// Each axis has its own share and goes the short way round: from 350 to 10 degrees with a share of
// 0.5 it passes through 0, not through 180.
Vec3 lerpAngles(const Vec3& a, const Vec3& b, float tx, float ty, float tz) {
    return {mathf::lerpAngle(a.x, b.x, tx), mathf::lerpAngle(a.y, b.y, ty),
            mathf::lerpAngle(a.z, b.z, tz)};
}

// An angle of 350 with a share of 0.5 goes to 355, the short way to a full turn, which is the same
// pose as zero.
Vec3 towardZero(const Vec3& v, float t) {
    return lerpAngles(v, {}, t, t, t);
}

/// Yaw in degrees of a horizontal direction.
float yawOf(const Vec3& d) {
    // Zero along +z and 90 along +x, the same sense as the yaw given to Quat::euler in the
    // placement.
    return std::atan2(d.x, d.z) * mathf::kRad2Deg;
}

Vec3 flat(Vec3 v) {
    v.y = 0;
    return v;
}

}  // namespace

bool PlayerCharacter::readFrame(Frame& f) {
    f.walker = walkerComponent.get();
    f.player = FPSPlayerComponent.get();
    f.camera = CameraControlComponent.get();
    f.look = SmoothMouseLookComponent.get();
    f.input = InputComponent.get();
    f.inventory = PlayerWeaponsComponent.get();
    // Walker, player, camera and playerObj are required, and later steps use them unchecked. Look,
    // input, inventory and weapon may be null and are tested where they are used.
    if (!f.walker || !f.player || !f.camera || !playerObj) return false;
    // Fetched again in each update, so a weapon change reaches the pose without any notice to this
    // class.
    WeaponBehaviorComponent = f.player->WeaponBehaviorComponent;
    f.weapon = WeaponBehaviorComponent.get();
    f.now = time().time();
    f.dt = time().deltaTime();
    f.sdt = time().smoothDeltaTime();
    f.playerT = &playerObj->transform();
    const FPSRigidBodyWalker& w = *f.walker;
    f.x = w.inputX;
    f.y = w.inputY;
    f.dz = f.input ? f.input->deadzone : 0;
    f.moving = w.moving;
    f.grounded = w.grounded;
    f.crouched = w.crouched;
    f.prone = w.prone;
    f.swimming = w.swimming;
    f.sprinting = w.canRun;  // running, not only the run mode
    f.aiming = f.player->zoomed;
    f.dead = f.player->hitPoints <= 0;
    f.thirdPerson = f.camera->thirdPersonActive;
    // Without a weapon the Frame defaults stay: type kUnarmed, slot -1, nothing drawn, and no
    // melee or shooting. A set f.melee therefore proves that f.weapon is not null.
    if (const WeaponBehavior* wb = f.weapon) {
        f.type = wb->tpWeaponAnimType;
        f.number = wb->weaponNumber;
        f.drawn = wb->pullAnimState;
        f.melee = wb->meleeActive;
        f.shooting = wb->shooting;
    }
    f.unarmed = f.type == kUnarmed;
    f.offhand = f.inventory && f.inventory->offhandThrowActive;
    // Flattened first, so that a tilt of the player or the camera does not enter the yaw.
    f.playerYaw = yawOf(flat(f.playerT->forward()));
    f.camYaw = mainCamObj ? yawOf(flat(mainCamObj->transform().forward())) : f.playerYaw;
    return true;
}

// The order matters: turning() and direction() prepare forwardSpeedAmt and moveDir for
// proneAndState(), bodyYaw() needs its moveState, and weaponPose() sets the targets that
// applyPose() eases toward. What weaponPose() leaves in fireDelay, meleeMove and fireTime is read
// by the earlier steps one update later.
void PlayerCharacter::update() {
    // While the game is paused nothing moves on, neither timers nor smoothing, so the pose resumes
    // where it stopped.
    if (!started_ || time().timeScale() <= 0) return;
    // setBoth() and applyPose() use the animators without a test, so both have to be ready before
    // anything runs.
    if (!anim || !anim->isInitialized() || !fpBodyAnim || !fpBodyAnim->isInitialized()) return;
    Frame f;
    if (!readFrame(f)) return;
    place(f);
    movement(f);
    turning(f);
    direction(f);
    proneAndState(f);
    bodyYaw(f);
    torsoTwist(f);
    weaponPose(f);
    applyPose(f);
}

// Both animators get the same value, or the first-person copy would play another animation than
// the body casting its shadow. The argument's type picks the overload: a float parameter needs a
// float such as 1.0f, since a plain 1 would be sent as an integer.
void PlayerCharacter::setBoth(std::string_view name, int value) {
    anim->setInteger(name, value);
    fpBodyAnim->setInteger(name, value);
}

void PlayerCharacter::setBoth(std::string_view name, float value) {
    anim->setFloat(name, value);
    fpBodyAnim->setFloat(name, value);
}

void PlayerCharacter::setBoth(std::string_view name, float value, float damp, float dt) {
    anim->setFloat(name, value, damp, dt);
    fpBodyAnim->setFloat(name, value, damp, dt);
}

void PlayerCharacter::movement(Frame& f) {
    moveInputs = {f.x, f.y};
    // A fixed step, not a share: at a speed of 4 the smoothed input goes from 0 to 1 in 0.25 s.
    // The clamp stops a long frame from stepping further than 1.
    const float step = mathf::clamp01(f.sdt * inputSmoothingSpeed);
    moveSmoothed = {mathf::moveTowards(moveSmoothed.x, moveInputs.x, step),
                    mathf::moveTowards(moveSmoothed.y, moveInputs.y, step)};
    // Strafing counts only with little forward or backward input: x = 1 with y = 0.3 gives 1,
    // while x = 1 with y = 0.7 gives 0.
    const float strafe = std::abs(f.y) > kStrafeForwardInput ? 0 : std::abs(f.x);
    setBoth(anim::kStrafeAmt, strafe, kStrafeDamp, f.dt);
    setBoth(anim::kMoveX, f.x, kMoveXDamp, f.dt);
    setBoth(anim::kMoveY, f.y, kMoveYDamp, f.dt);
    // Each stamp marks the last frame of its kind, so now - idleTime is how long the player has
    // been moving, and now - moveTime how long he has stood still.
    if (f.moving)
        moveTime = f.now;
    else
        idleTime = f.now;
}

void PlayerCharacter::turning(const Frame& f) {
    const float lookDelta = f.look ? f.look->horizontalDelta : 0;
    const float bodyYawNow = transform().eulerAngles().y;
    // Shortly after the view toggle the value is held at zero, since it changes its meaning
    // between the views and a leftover could start a turn in place.
    if (f.swimming || f.now - f.camera->tpPressTime < kTpPressQuiet)
        facingAngleDelta = 0;
    else if (!f.thirdPerson)
        facingAngleDelta = mathf::lerp(facingAngleDelta, lookDelta, kTurnFactor * f.dt);
    else
        facingAngleDelta = mathf::deltaAngle(tempBodyAngles.y, bodyYawNow);
    // Kept after the comparison above, so the next update measures the body's yaw change since
    // this one.
    tempBodyAngles = transform().eulerAngles();
    // Covers a steady turn while aiming or within 0.8 s of a shot (0.4 of 2 s). A single frame
    // with 0.5 degrees or less of look turn restarts the 0.6 s count.
    if (std::abs(lookDelta) > kTurnInput &&
        (f.aiming || f.now - fireTime < kTurnFireShare * fireUpTime)) {
        turnTimer += f.dt;
        if (turnTimer > kTurnForceTime) facingAngleDelta = kForcedTurn;
    } else {
        turnTimer = 0;
    }
    // The larger of the two inputs counts, so full strafing moves the legs as fast as walking
    // ahead. When prone the sign of the forward input is kept, which lets crawling back give a
    // negative speed.
    forwardSpeedAmt = std::max(std::abs(moveSmoothed.y), std::abs(moveSmoothed.x));
    if (f.prone) forwardSpeedAmt *= mathf::sign(moveSmoothed.y);
}

// Sets moveDir to 1 forward, 4 backward, 3 right, 2 left or 0 for none. Forward and backward are
// tested first: x = 1 and y = 0.2 with a dead zone of 0.1 gives 1.
void PlayerCharacter::direction(Frame& f) {
    const float x = moveInputs.x, y = moveInputs.y, dz = f.dz;
    const bool swingSide = f.weapon && f.weapon->swingSide;
    // meleeMove was set by raisedPose() in the previous update.
    const bool meleeStep = meleeMove && !f.prone;
    if (y > dz) {
        moveDir = 1;
    } else if (y < -dz) {
        moveDir = 4;
    } else if (x > dz) {
        moveDir = 3;
    } else if (meleeStep && swingSide) {
        // This step is tested before input to the left, so it wins over it, whereas the step to
        // the left gives way to input on either side.
        moveDir = 3;
        forwardSpeedAmt = kMeleeStepRight;
    } else if (x < -dz) {
        moveDir = 2;
    } else if (meleeStep) {
        moveDir = 2;
        forwardSpeedAmt = kMeleeStepLeft;
    } else if (f.now - moveTime > kIdleDelay) {
        // Reached only after 0.35 s without movement, so that stopping does not run straight into
        // a turning step.
        const float turn = f.thirdPerson ? kTurnInPlaceTp : kTurnInPlace;
        const bool swimUp = f.input && (f.input->jumpHold || f.input->crouchHold);
        if (f.swimming && swimUp) {
            // Rising or sinking in water has no horizontal input, so the forward stroke is used to
            // keep the swimmer moving.
            moveDir = 1;
            forwardSpeedAmt = 1;
        } else if (facingAngleDelta > turn || facingAngleDelta < -turn) {
            moveDir = facingAngleDelta > turn ? 3 : 2;
            // movement() has already damped this parameter toward the strafe input in this update;
            // the second write pulls it toward 1 for the sidestep of the turn.
            setBoth(anim::kStrafeAmt, 1.0f, kTurnStrafeDamp, f.dt);
            forwardSpeedAmt = 1;
            // Turning while prone counts as crawling, which makes torsoTwist() hold muzzActive off
            // for a moment.
            if (f.prone) proneMoveTime = f.now;
        } else {
            moveDir = 0;
        }
    } else {
        moveDir = 0;
    }
}

void PlayerCharacter::proneAndState(Frame& f) {
    // The going-prone and rising animations: the weapon cannot fire while they play.
    if (f.grounded) {
        // proneWas_ changes only on the ground, so a stance changed in the air starts its
        // transition on landing.
        if (f.prone != proneWas_) proneStanceTime = f.now;
        proneWas_ = f.prone;
        const bool within = f.now - proneStanceTime < proneTransitionLength;
        if (f.prone)
            proneTransition = within ? kGoingProne : kNoTransition;
        else
            proneTransition =
                within ? (f.crouched ? kRisingToCrouch : kRisingToStand) : kNoTransition;
    } else {
        proneTransition = kNoTransition;
    }
    // Written in each update, to true or to false, so a value set elsewhere lasts only until the
    // next one.
    if (f.weapon) f.weapon->disableFiring = proneTransition != kNoTransition;

    const bool rising = proneTransition == kRisingToStand || proneTransition == kRisingToCrouch;
    if (f.dead) {
        moveState = kDead;
    } else if (proneTransition != kNoTransition) {
        // During a transition moveState otherwise keeps its last value. Only rising to a full
        // stand changes it early, after 0.8 of 0.7 s, which is 0.56 s.
        if (rising && !f.crouched && f.now - proneStanceTime > kRiseShare * proneTransitionLength)
            moveState = kStanding;
    } else if (!f.grounded) {
        moveState = kInAir;
    } else if (f.sprinting && forwardSpeedAmt > f.dz) {
        // The sign tells the animator the direction: forward input of -0.5 or less makes the speed
        // negative. The test above needs a positive value, so the sign is applied only here.
        forwardSpeedAmt = f.y <= kBackward ? -std::abs(forwardSpeedAmt) : std::abs(forwardSpeedAmt);
        if (std::abs(f.y) >= f.dz || std::abs(f.x) >= f.dz) {
            moveState = kSprinting;
            sprintTime = f.now;
            modelForwardAmt = mathf::lerp(modelForwardAmt, modelForwardSprint, 7 * f.dt);
        }
        // Ends the raised pose of an earlier shot. kLongPast is -16, so at a game time of 5 s the
        // shot counts as 21 s old, beyond the 2 s of fireUpTime.
        fireTime = kLongPast;
    } else {
        if (f.crouched) {
            moveState = kCrouched;
        } else if (f.swimming) {
            const bool bow = f.type == kBow;
            // Any bow enters this branch, so that whether it is drawn decides the state; aiming
            // alone does not raise it. Other weapons stay in the aiming state for fireUpTime after
            // a shot.
            if (f.aiming || f.now - fireTime < fireUpTime || bow)
                moveState = bow && !f.drawn ? kSwimming : kSwimAiming;
            else
                moveState = kSwimming;
        } else if (f.prone) {
            moveState = kProne;
        } else {
            moveState = kStanding;
        }
        // placeFirstPerson() moves the same value earlier in the update, so the two rates act
        // together and tuning one changes the effect of the other.
        modelForwardAmt = mathf::lerp(modelForwardAmt, modelForward, 7 * f.dt);
    }

    swimBlendAmt = moveDir != 0 ? 1.0f : 0.0f;
    // A full change between treading water and swimming takes 0.5 s.
    swimBlend = mathf::moveTowards(swimBlend, swimBlendAmt, kSwimBlendRate * f.dt);
    if (f.unarmed)
        forwardSpeedAmt = f.y <= kBackward ? -std::abs(forwardSpeedAmt) : std::abs(forwardSpeedAmt);
    setBoth(anim::kMoveDir, moveDir);
    setBoth(anim::kProneTransition, proneTransition);
    setBoth(anim::kSwimBlend, swimBlend);
    setBoth(anim::kMoveState, moveState);
    setBoth(anim::kForwardSpeed, f.aiming ? forwardSpeedAmt * kAimSpeed : forwardSpeedAmt);
    anim->setBool(anim::kShotgunAnim, f.weapon && f.weapon->tpUseShotgunAnims);
    anim->setBool(anim::kOffhandMeleeBash, f.weapon && f.weapon->tpOffhandMeleeIsBash);
}

void PlayerCharacter::bodyYaw(const Frame& f) {
    const float x = moveInputs.x, y = moveInputs.y;
    const bool sprinting = moveState == kSprinting;
    // fireDelay comes from the previous update. At 1 the window is the full 2 s; an offhand strike
    // with 0.14 shortens it to 0.28 s.
    const bool fireWindow = f.now - fireTime < fireUpTime * fireDelay;
    float angle = 0;
    const bool facingAim = f.aiming || fireWindow || f.melee;
    // These cases turn the body toward the movement even during aiming, a shot or a melee strike;
    // a throw or a drawn weapon still keeps it facing ahead.
    const bool turnAnyway = (sprinting && !fireWindow) ||
                            (f.swimming && moveState != kSwimAiming) ||
                            (f.unarmed && (f.crouched || f.moving));
    if (!f.offhand && !f.drawn && (!facingAim || turnAnyway)) {
        // Moving backward mirrors the direction, so the legs step back instead of the body turning
        // round: x = 1, y = -1 gives -45 degrees, and x = 1, y = 1 gives 45. Pure strafing to the
        // right gives 90 when unarmed, but leaves an armed walker facing ahead.
        if (y < kBackward)
            angle = std::atan2(-x, -y) * mathf::kRad2Deg;
        else if (sprinting || f.swimming || (f.unarmed && f.moving) || y > -kBackward)
            angle = std::atan2(x, y) * mathf::kRad2Deg;
    }
    bodyAng = angle;
    bodyAngAmt = mathf::lerpAngle(bodyAngAmt, bodyAng, kBodyYawFactor * f.dt);

    const bool drawnBow = f.type == kBow && f.drawn;
    const bool swimAim =
        moveState == kSwimAiming && f.type != kSwungR && f.type != kSwungL && f.type != kBow;
    // The turn into the swimming aim runs at 448 degrees/s and the way back at 64, so the aim is
    // taken up quickly and released softly.
    if (f.swimming && !f.melee && (drawnBow || swimAim))
        swimFireAngAmt = mathf::moveTowards(swimFireAngAmt, swimFireAng, kSwimFireRate * f.dt);
    else
        swimFireAngAmt = mathf::moveTowards(swimFireAngAmt, 0, kSwimFireReturn * f.dt);

    // Has to be the same sum as the target in placeThirdPerson(), or the distance measured here
    // would not be the one the slerp has to cover.
    const float targetYaw = swimFireAngAmt + bodyAngAmt + f.playerYaw;
    const float off = std::abs(mathf::deltaAngle(transform().eulerAngles().y, targetYaw));
    // A large gap, aiming or a recent shot speeds up the slerp, but only after 0.6 s of movement.
    // Going from 14 to 36 takes about 0.17 s, and the return about twice as long.
    if ((off > kSlerpTurnOff || f.aiming || f.now - fireTime < fireUpTime) &&
        f.now - idleTime > kMovingFor)
        slerpSpeedAmt = mathf::moveTowards(slerpSpeedAmt, kSlerpFast, kSlerpFastRate * f.dt);
    else
        slerpSpeedAmt = mathf::moveTowards(slerpSpeedAmt, slerpSpeed, kSlerpReturn * f.dt);
}

void PlayerCharacter::torsoTwist(const Frame& f) {
    // The twist is a yaw: the body's pitch must not count in it.
    const Vec3 pf = flat(f.playerT->forward()), bf = flat(transform().forward());
    boneAng1 = Vec3::angle(pf, bf);
    // Vec3::angle has no sign, so the cross product supplies it: a body turned 30 degrees to the
    // right of the player gives 30, to the left -30.
    if (Vec3::cross(pf, bf).y < 0) boneAng1 = -boneAng1;
    if (f.prone && f.moving) proneMoveTime = f.now;

    const float bodyYawNow = yawOf(bf);
    if (f.weapon)
        f.weapon->muzzActive =
            f.now - weapDownTime >= kMuzzDownTime &&
            std::abs(mathf::deltaAngle(f.camYaw, bodyYawNow - swimFireAngAmt)) <= kMuzzYaw &&
            f.now - sprintTime >= kMuzzSprint && f.now - proneMoveTime >= kMuzzProne;

    // The faster rate lets the torso keep up with the aim while the body turns under a moving
    // player; with camera and player far apart it falls back to the slow boneSpeed.
    if (f.now - idleTime > kMovingFor && (f.aiming || f.shooting))
        boneSpeedAmt = mathf::moveTowards(boneSpeedAmt, kBoneFast, kBoneRate * f.dt);
    else if (std::abs(mathf::deltaAngle(f.camYaw, f.playerYaw)) < kBoneMidYaw)
        boneSpeedAmt = mathf::moveTowards(boneSpeedAmt, kBoneMid, kBoneRate * f.dt);
    else
        boneSpeedAmt = mathf::moveTowards(boneSpeedAmt, boneSpeed, kBoneReturn * f.dt);

    const bool aimed = f.aiming || f.now - fireTime < fireUpTime;
    // Pistols get no aim offset.
    aimOffsetAmt = aimed && f.type != kPistol ? aimOffset : 0;
    const float swimOffset = aimed && f.swimming ? kSwimTwist : 0;
    // The limit keeps the spine from twisting too far: with the body 120 degrees off, the twist
    // stops at 90.
    boneAng1Amt = mathf::clamp(
        mathf::lerpAngle(boneAng1Amt, swimOffset + boneAng1 + aimOffsetAmt, boneSpeedAmt * f.dt),
        -kTwistLimit, kTwistLimit);
}

void PlayerCharacter::weaponPose(Frame& f) {
    // The bow's arrow shows a while after the draw begins.
    if (f.type == kBow && weaponModels && f.weapon)
        if (const MultiDimensionalWeapons* rec = weaponModels->record(f.number);
            rec && rec->weaponObject) {
            // The arrow appears 0.4 s after the draw begins, or 0.12 s when prone.
            const float delay = arrowVisibleDelay * (f.prone ? kProneArrowShare : 1);
            rec->weaponObject->setActive(f.drawn && f.now - f.weapon->pullTimer >= delay);
        }

    // Shooting restamps the time in each frame, so the raised pose lasts for fireUpTime after the
    // last shot. A stance change or crawling ends it at once.
    if (f.shooting && proneTransition == kNoTransition)
        fireTime = f.now;
    else if (!f.shooting && (proneTransition != kNoTransition || (f.prone && f.moving)))
        fireTime = kLongPast;

    const Ironsights* sights = f.player->IronsightsComponent.get();
    const bool reloading = sights && sights->reloading;
    // Acts only when the flag changes; triggers sent in each frame of a reload would restart the
    // pistol's animation.
    if (reloading != reloadingWas_) {
        engine::Animator* pistol = f.weapon ? f.weapon->tpPistolAnim.get() : nullptr;
        const bool pistolLive = pistol && pistol->isInitialized();
        if (reloading) {
            if (pistolLive) pistol->setTrigger(anim::kReload);
            reloadStartTime = f.now;
        } else if (pistolLive) {
            pistol->setTrigger(anim::kIdle);
        }
        reloadingWas_ = reloading;
    }
    // Other types leave the duration as it was.
    if (f.type == kPistol)
        reloadDurationAmt = reloadDurationPistol;
    else if (f.type == kLongGun)
        reloadDurationAmt =
            f.weapon && f.weapon->tpShotgunAnim ? reloadDurationShotgun : reloadDurationRifle;

    // f.melee is set only with a weapon present, hence no test. The pose window is fireUpTime
    // times fireDelay: 0.28 s for an offhand strike, or 0.07 s for a bash. An ongoing reload pose
    // gives way to it.
    if (f.melee) {
        fireDelay = offhandMeleeTime * (f.weapon->tpOffhandMeleeIsBash ? kBashShare : 1);
        reloadStartTime = kLongPast;
    } else if (swung(f.type) && f.weapon) {
        // For swung weapons the swing time serves as a share of fireUpTime, not as seconds.
        fireDelay =
            !f.weapon->swingSide && !f.prone ? f.weapon->tpSwingTimeR : f.weapon->tpSwingTimeL;
    } else {
        fireDelay = 1;
    }

    // Without an inventory the switch counts as long past, so it never blocks the raised pose.
    const float switchTime = f.inventory ? f.inventory->switchTime : kStartPast;
    const bool switchingPose = f.now - switchTime < switchDuration;
    // The first match wins: dead, reloading, raised, lowered. The raised pose waits for 1.1 of
    // switchDuration, 0.33 s, while the switching pose ends at 0.3 s. Outside a reload, the gap in
    // between goes to loweredPose(), which then shows the new weapon's models.
    if (f.dead)
        deadPose(f);
    else if (f.now - reloadStartTime < reloadDurationAmt && !switchingPose && !f.melee)
        reloadPose(f);
    else if (proneTransition == kNoTransition &&
             f.now - switchTime > kSwitchAimShare * switchDuration &&
             (f.aiming || (!f.swimming && f.now - fireTime < fireUpTime * fireDelay) ||
              (f.swimming && f.now - fireTime < kSwimFireShare * fireUpTime && f.type != kBow) ||
              f.drawn || f.offhand ||
              (!f.thirdPerson && fpTorsoAlwaysAims && !f.swimming && lastWeapon == f.number)))
        raisedPose(f);
    else
        loweredPose(f);
}

void PlayerCharacter::deadPose(const Frame& f) {
    rotateHead = false;
    const float t = mathf::clamp01(kBendDead * f.sdt);
    chestAnglesAmt = towardZero(chestAnglesAmt, t);
    spineAnglesAmt = towardZero(spineAnglesAmt, t);
    torsoLayerWeight = mathf::moveTowards(torsoLayerWeight, 0, kLayerDead * f.dt);
    torsoLayerWeight2 = mathf::moveTowards(torsoLayerWeight2, 0, kLayerDead * f.dt);
    // deadState limits the hiding to the first frame of death. armsState keeps its last value, but
    // both layers fade out within 0.125 s.
    if (!deadState && weaponModels) {
        for (MultiDimensionalWeapons& rec : weaponModels->thirdPersonWeaponModels)
            for (auto* part : {&rec.weaponObject, &rec.weaponObject2, &rec.weaponObjectBack})
                if (*part) (*part)->setActive(false);
    }
    deadState = true;
}

void PlayerCharacter::reloadPose(const Frame& f) {
    torsoLayerWeight = mathf::moveTowards(torsoLayerWeight, 1, kLayerRaise * f.dt);
    // In first person the bend targets stay as they were, so the torso does not straighten in view
    // during a reload.
    if (f.thirdPerson) {
        const float t = mathf::clamp01(kBendReload * f.sdt);
        chestAnglesAmt = towardZero(chestAnglesAmt, t);
        spineAnglesAmt = towardZero(spineAnglesAmt, t);
    }
    // Without this, a shot from before the reload could raise the arms again once the reload pose
    // ends.
    fireTime = kLongPast;
    armsState = kArmsReloading;
    rotateHead = true;
}

void PlayerCharacter::raisedPose(Frame& f) {
    const float p = f.look ? f.look->inputY : 0;
    const bool drawnBow = f.type == kBow && f.drawn;
    if (f.prone) {
        spineAnglesAmt = mLookAngProne * p;
        chestAnglesAmt = mLookAngProne2 * p;
    } else if (!f.camera->rotating) {
        // The look angles are factors for each unit of look pitch, so level looking bends nothing.
        // While the camera is rotating, the last targets stay.
        spineAnglesAmt = (drawnBow ? mLookAngBow : mLookAng) * p;
        chestAnglesAmt = (drawnBow ? mLookAngBow2 : mLookAng2) * p;
        // The targets were assigned afresh just above, so the offset does not add up over frames.
        // An angOffset of -30 gives the spine 18 degrees and the chest 12.
        spineAnglesAmt.y += angOffset * kSpineOffsetShare;
        chestAnglesAmt.y += angOffset * kChestOffsetShare;
    }

    const bool fired = f.now - fireTime < fireUpTime && !f.melee;
    // A prone player with a long gun uses the torso layer only around a shot; other raised poses
    // use it fully.
    const float torsoTarget = f.prone && f.type == kLongGun && !fired ? 0.0f : 1.0f;
    torsoLayerWeight = mathf::moveTowards(torsoLayerWeight, torsoTarget, kLayerRaise * f.dt);

    const bool meleeWindow = f.melee && f.now - fireTime < fireUpTime * fireDelay;
    if (swung(f.type) || meleeWindow || f.drawn || f.offhand) {
        if ((f.moving && !f.swimming) || drawnBow) {
            float target = 0;
            // Walking forward or backward is tested before crouching, so a crouched archer on the
            // move gets -30 degrees and one standing still -20.
            if (drawnBow && !f.swimming && (moveDir == 1 || moveDir == 4))
                target = kBowWalkOffset;
            else if (drawnBow && !f.swimming && f.crouched)
                target = kBowCrouchOffset;
            else if (drawnBow && f.swimming)
                target = kBowSwimOffset;
            angOffset = mathf::lerpAngle(angOffset, target, kAngOffsetFactor * f.dt);
            meleeMove = false;
        } else {
            angOffset = mathf::lerpAngle(angOffset, 0, kAngOffsetFactor * f.dt);
            // True on the frame of the swing and, at 60 frames/s, on the next one too (0.0167 s).
            // direction() then adds a short step to the side.
            meleeMove = f.now - fireTime < kMeleeMoveWindow;
        }
        torsoLayerWeight2 = mathf::moveTowards(torsoLayerWeight2, 1, kLayer2Raise * f.dt);
    } else {
        torsoLayerWeight2 = mathf::moveTowards(torsoLayerWeight2, 0, kLayer2Raise * f.dt);
        angOffset = mathf::lerpAngle(angOffset, 0, kAngOffsetReturn * f.dt);
        meleeMove = false;
        // The strike's window is over while its flag is still set, so its time stamp is cleared to
        // keep the shot pose from lasting on.
        if (f.melee) fireTime = kLongPast;
    }

    // The shot pose holds for 0.4 s and wins over blocking, which needs aiming with a weapon whose
    // zoom is a block.
    if (f.now - fireTime < fireShotTime)
        armsState = kArmsFired;
    else if (f.weapon && f.weapon->zoomIsBlock && f.aiming)
        armsState = kArmsBlocking;
    else
        armsState = kArmsRaised;
    rotateHead = false;
    // Aiming through a switch must not leave the last weapon's models in the hands.
    SelectCurrentWeapon();
}

void PlayerCharacter::loweredPose(const Frame& f) {
    const float t = mathf::clamp01(kBendLower * f.sdt);
    chestAnglesAmt = towardZero(chestAnglesAmt, t);
    spineAnglesAmt = towardZero(spineAnglesAmt, t);
    const float switchTime = f.inventory ? f.inventory->switchTime : kStartPast;
    if (f.now - switchTime < switchDuration) {
        armsState = kArmsSwitching;
        // A reload or shot of the old weapon must not carry over to the new one. The models stay
        // as they are during the switch, and SelectCurrentWeapon() follows in the other branch.
        reloadStartTime = fireTime = kLongPast;
        torsoLayerWeight = mathf::moveTowards(torsoLayerWeight, 1, kLayerLower * f.dt);
        torsoLayerWeight2 = mathf::moveTowards(torsoLayerWeight2, 0, kLayer2Lower * f.dt);
    } else {
        // The order of the tests decides. In the air the layer is always on; a grounded long gun
        // uses it only when crouched and settled. An unarmed player lying still gets 1, one
        // standing gets 0.
        const bool settled = proneTransition == kNoTransition;
        float target;
        if (!f.grounded)
            target = 1;
        else if (f.type == kLongGun)
            target = f.crouched && settled ? 1.0f : 0.0f;
        else if (f.crouched && settled)
            target = f.unarmed ? 0.0f : 1.0f;
        else if ((f.prone && f.moving) || proneTransition == kGoingProne ||
                 (f.swimming && moveState != kSwimAiming))
            target = 0;
        else
            target = !f.unarmed || (f.prone && settled) ? 1.0f : 0.0f;
        torsoLayerWeight = mathf::moveTowards(torsoLayerWeight, target, kLayerLower * f.dt);
        armsState = kArmsLowered;
        SelectCurrentWeapon();
    }
    if (f.offhand) {
        // Once per throw: the grenade hand pulls and the weapon in the hand is put away.
        if (!offhandState && lastWeapon != f.number) {
            anim->setTrigger(anim::kPull);
            if (weaponModels)
                if (const MultiDimensionalWeapons* rec = weaponModels->record(f.number);
                    rec && rec->weaponObject)
                    rec->weaponObject->setActive(false);
            offhandState = true;
        }
        torsoLayerWeight2 = mathf::moveTowards(torsoLayerWeight2, 1, kLayer2Lower * f.dt);
        lastWeapon = -lastWeapon;
    } else {
        torsoLayerWeight2 = mathf::moveTowards(torsoLayerWeight2, 0, kLayer2Lower * f.dt);
        // Cleared as soon as the throw ends, so the next one can send its trigger.
        offhandState = false;
    }
    // A fire trigger not yet used would stay set and could play a shot later, when the arms are
    // down.
    anim->resetTrigger(anim::kFire);
    // Stamped in each lowered frame, so muzzActive returns only 0.14 s after the last of them.
    weapDownTime = f.now;
    meleeMove = false;
    // Dropped at once rather than eased, so the next raised pose starts without an old twist.
    angOffset = 0;
    fireTime = kLongPast;
    rotateHead = true;
}

void PlayerCharacter::applyPose(const Frame& f) {
    f.camera->constantLooking = !f.thirdPerson;
    anim->setInteger(anim::kArmsState, armsState);
    // Tested because a controller may have fewer layers; layer 0 is the base and needs no weight
    // here.
    if (anim->layerCount() > 1) anim->setLayerWeight(1, torsoLayerWeight);
    if (anim->layerCount() > 2) anim->setLayerWeight(2, torsoLayerWeight2);
    // The yaw closes twice as fast as the other axes: at 1/60 s a frame covers 40 percent of the
    // gap against 20. The poses only set targets, so a change between them never makes the spine
    // or chest jump.
    const float xz = kBendXZ * f.dt, y = kBendY * f.dt;
    spineAngles = lerpAngles(spineAngles, spineAnglesAmt, xz, y, xz);
    chestAngles = lerpAngles(chestAngles, chestAnglesAmt, xz, y, xz);
}

}  // namespace game
