/*
 * Drives a first-person player's rigidbody: walking, sprinting, jumping, crouching, going prone,
 * leaning, climbing, swimming, step climbing and fall damage. The per-frame update turns key
 * presses into stance flags and jump impulses, while fixedUpdate turns the movement axes into a
 * velocity. Within fixedUpdate the order matters: the ground probe comes first because landing,
 * running and steering read its result, and move() comes last because it multiplies the input,
 * speed and factors set before it. The two halves meet in shared flags such as grounded, jumping,
 * crouched, prone and moving. Sprint cancelling runs through cancelRun(), which blocks running
 * until a delayed callback allows it again.
 */
#include "combat/FPSRigidBodyWalker.h"

#include <algorithm>
#include <cmath>

#include "combat/CameraControl.h"
#include "combat/FPSPlayer.h"
#include "combat/Footsteps.h"
#include "combat/InputControl.h"
#include "combat/PlayerWeapons.h"
#include "combat/SmoothMouseLook.h"
#include "combat/WeaponBehavior.h"
#include "combat/WeaponPivot.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Mathf.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace game {

namespace {

using engine::Vec3;
using engine::mathf::moveTowards;

// Zero maps to 0 and not to 1, so an idle axis yields no direction.
float signOf(float v) {
    return v > 0 ? 1.f : (v < 0 ? -1.f : 0.f);
}

/// Towards `target` at `rate` per second, snapping within `band`.
float approach(float v, float target, float rate, float dt, float band) {
    // moveTowards does not overshoot, so the band only ends the last small difference at once.
    // With v 4, target 6, rate 10 and dt 0.02 the result is 4.2; with a band of 0.1, a v of 5.95
    // returns 6 directly.
    if (std::abs(target - v) <= band) return target;
    return moveTowards(v, target, rate * dt);
}

}  // namespace

void FPSRigidBodyWalker::reflect(engine::Reflector<FPSRigidBodyWalker>& r) {
    using W = FPSRigidBodyWalker;
    // "RunAfterFireFunc" is the same string that cancelRun passes to invoke and cancelInvoke, so a
    // rename has to change all of them together.
    r.field("grounded", &W::grounded)
        .field("crouched", &W::crouched)
        .field("prone", &W::prone)
        .field("sprintActive", &W::sprintActive)
        .field("speed", &W::speed)
        .field("fallingDistance", &W::fallingDistance)
        .method("RunAfterFireFunc", &W::RunAfterFireFunc);
}

engine::PhysicsWorld* FPSRigidBodyWalker::world() const {
    return engine().system<engine::PhysicsWorld>();
}

float FPSRigidBodyWalker::now() const {
    return time().time();
}

// A missing player component counts as not alive, and so does a restart in progress. In both cases
// the body takes no steering, though the ground probe and gravity still run.
bool FPSRigidBodyWalker::alive() const {
    const FPSPlayer* p = FPSPlayerComponent.get();
    return p && !p->isDead() && !p->restarting;
}

float FPSRigidBodyWalker::capsuleHalfHeight() const {
    return capsule ? capsule->worldHeight() * 0.5f : kDefaultHalfHeight;
}

// References that are already set are kept; only empty ones are looked up. Rotation is frozen so
// that collisions cannot tip the capsule over, since update() sets the yaw directly.
void FPSRigidBodyWalker::onEnable() {
    if (!rb) rb = gameObject().getComponent<engine::Rigidbody>();
    if (!capsule) capsule = gameObject().getComponent<engine::CapsuleCollider>();
    if (rb) {
        rb->setFreezeRotation(true);
        rb->setUseGravity(true);
    }
}

// Gathers the sibling components and derives the values that depend on the capsule's size.
// Changing standingCapsuleheight or the radius later does not refresh those derived values.
void FPSRigidBodyWalker::start() {
    FPSPlayerComponent = gameObject().getComponent<FPSPlayer>();
    InputComponent = gameObject().getComponent<InputControl>();
    FootstepsComponent = gameObject().getComponent<Footsteps>();
    CameraControlComponent = CameraControl::ofMainCamera(engine());
    if (engine::Camera* cam = engine::Camera::main(engine())) {
        mainCamObj = &cam->gameObject();
        cameraAnimator = cam->gameObject().getComponent<engine::Animator>();
        if (engine::GameObject* parent = cam->gameObject().parent())
            MouseLookComponent = parent->getComponent<SmoothMouseLook>();
    }

    // The percentages are clamped into 0..1 copies because speeds() uses them as multipliers: a
    // share above 1 would make crouching or strafing faster than walking.
    backwardShare_ = engine::mathf::clamp01(backwardSpeedPercentage);
    crouchShare_ = engine::mathf::clamp01(crouchSpeedPercentage);
    proneShare_ = engine::mathf::clamp01(proneSpeedPercentage);
    strafeShare_ = engine::mathf::clamp01(strafeSpeedPercentage);
    zoomShare_ = engine::mathf::clamp01(zoomSpeedPercentage);
    moveSpeedMult = 1;
    staminaForSprintAmt = staminaForSprint;

    if (capsule) {
        capsule->setHeight(standingCapsuleheight);
        // The probe sphere is a tenth narrower than the body, so a wall that touches the capsule's
        // side is not taken for ground or for a blocked ceiling. stepDist is measured from the
        // centre: with a radius of 0.5 it is 0.8, which looks 0.3 ahead of the surface.
        capsuleCheckRadius = capsule->radius() * 0.9f;
        stepDist = capsule->radius() * 1.6f;
    }
    if (leanCol)
        if (auto* leanCapsule = dynamic_cast<engine::CapsuleCollider*>(leanCol.get()))
            leanCapsule->setRadius(capsuleCheckRadius);
    playerHeightMod = standingCapsuleheight - kHeightModBase;
    // The sphere cast's travel when standing. For a height of 2 and a check radius of 0.45 it is
    // 0.9, while the sphere touches the feet after 1 - 0.45 = 0.55, leaving a groundTolerance_ of
    // 0.35.
    capsuleCastHeight = standingCapsuleheight * 0.45f;
    rayCastHeight = standingCapsuleheight * 1.3f;
    // The ground probe's reach below the feet, kept for every stance.
    groundTolerance_ =
        std::max(0.f, capsuleCastHeight - (standingCapsuleheight * 0.5f - capsuleCheckRadius));
    // As playerHeightMod is the standing height minus kHeightModBase, this equals jumpSpeed *
    // standingCapsuleheight / kHeightModBase: a taller capsule jumps proportionally higher.
    jumpSpeed_ = jumpSpeed / (1 - playerHeightMod / standingCapsuleheight);
    // sprintDelay_ is the longest press that still counts as a tap. Letting go after a tap leaves
    // the sprint on, and letting go after a longer press ends it. With 0 a release ends the
    // sprint, with 999 practically none does, and with 0.4 both kinds of press work.
    switch (sprintMode) {
        case 0:
            sprintDelay_ = 0;
            break;
        case 1:
            sprintDelay_ = 999;
            break;
        case 2:
            sprintDelay_ = 0.4f;
            break;
        default:
            sprintDelay_ = sprintDelay;
            break;
    }
    midPos = standingCamHeight;
    placed(transform().position());
    if (leanCol) leanCol->setEnabled(false);
}

// Restarts the fall measurement at a new position, so a teleport downwards is not charged as a
// fall. The level is the height of the body's centre, the same reference that groundRestY_ uses.
void FPSRigidBodyWalker::placed(const Vec3& position) {
    fallStartLevel = position.y;
    fallingDistance = 0;
    falling = false;
    airTime = now();
}

// The smoothed axes are cleared too; otherwise move() would keep steering while they fade towards
// zero.
void FPSRigidBodyWalker::stopInput() {
    inputX = inputY = inputXSmoothed = inputYSmoothed = 0;
    cancelRun();
}

// Returns to a plain standing state at once: the capsule and camera heights are set directly here,
// where a normal stance change eases through stanceHeights().
void FPSRigidBodyWalker::cancelActions() {
    crouched = prone = false;
    crouchRisen = proneRisen = true;
    proneMove = false;
    if (capsule) capsule->setHeight(standingCapsuleheight);
    midPos = standingCamHeight;
    jumping = false;
    landState = false;
    jumpfxstate = true;
    jumpBtn = true;
    sprintActive = false;
    canRun = false;
}

float FPSRigidBodyWalker::targetCapsuleHeight() const {
    return prone ? proneCapsuleHeight : (crouched ? crouchingCapsuleHeight : standingCapsuleheight);
}

float FPSRigidBodyWalker::targetCamHeight() const {
    return prone ? proneCamHeight : (crouched ? crouchingCamHeight : standingCamHeight);
}

// Tests whether a capsule of the given height would fit above the current feet. The lower sphere
// is lifted by kHeadroomLift so that the floor itself does not count as an obstacle, and the max
// keeps the upper sphere from dropping below the lower one when height is small. Without a physics
// world the answer is yes.
bool FPSRigidBodyWalker::hasHeadroom(float height) const {
    engine::PhysicsWorld* w = world();
    if (!w) return true;
    const Vec3 feet = transform().position() - Vec3::up() * capsuleHalfHeight();
    const float r = capsuleCheckRadius;
    const Vec3 p1 = feet + Vec3::up() * (r + kHeadroomLift);
    const Vec3 p2 = feet + Vec3::up() * std::max(r + kHeadroomLift, height - r);
    return !w->checkCapsule(p1, p2, r, clipMask, engine::QueryTriggers::Ignore);
}

// ------------------------------------------------------------------ every frame

void FPSRigidBodyWalker::update() {
    if (MouseLookComponent) {
        // The body's yaw follows the camera's.
        const float yaw = MouseLookComponent->transform().eulerAngles().y;
        transform().setRotation(engine::Quat::euler(0, yaw, 0));
    }
    if (!alive()) {
        if (MouseLookComponent && MouseLookComponent->enabled())
            MouseLookComponent->setEnabled(false);
        // The yaw above is still copied for a dead player, but stances, friction and jumps stop
        // here.
        return;
    }
    stances();
    // These follow the camera height, which stanceHeights() moves gradually, and not the stance
    // flags. They therefore turn true some time after the player has begun to rise.
    crouchRisen = midPos > kCrouchRisenShare * standingCamHeight;
    proneRisen = midPos > kProneRisenShare * crouchingCamHeight;
    proneMove = prone && moving;

    moving = std::abs(inputY) > kMovingInput || std::abs(inputX) > kMovingInput;
    if (lowerMoveFriction) applyFriction(moving);
    landingAndJump();
}

// Swaps the capsule's friction between a sliding and a holding setting. The material is written
// only when the setting changes; frictionSet_ forces the first write, when there is no earlier
// setting to compare with.
void FPSRigidBodyWalker::applyFriction(bool movingNow) {
    const bool slide = movingNow || tooSteep;
    if (!capsule || (frictionSet_ && slide == frictionMoving_)) return;
    engine::PhysicsMaterial m = capsule->material();
    m.friction = slide ? kMovingFriction : kStillFriction;
    // Minimum lets the body's low friction win over a rough wall or floor while moving, so the
    // player does not stick. Maximum lets the high value win at rest, so the player does not creep
    // down a slope. Ground that is too steep uses the sliding setting even at rest.
    m.frictionCombine = slide ? engine::PhysicsMaterial::Combine::Minimum
                              : engine::PhysicsMaterial::Combine::Maximum;
    capsule->setMaterial(m);
    frictionMoving_ = slide;
    frictionSet_ = true;
    frictionState = slide;
}

void FPSRigidBodyWalker::standUpIfRoom(float targetHeight) {
    if (!hasHeadroom(targetHeight)) return;  // refused silently
    crouched = prone = false;
}

// Turns held keys into toggles. crouchState and proneState latch on the first frame of a hold, so
// one hold changes the stance once, and the delay times limit how quickly separate presses can
// follow each other.
void FPSRigidBodyWalker::stances() {
    const InputControl* in = InputComponent.get();
    if (!in) return;
    const float t = now();
    // Crouch (no input drives crouchHold; the rules stand for completeness).
    if (allowCrouch && in->crouchHold && !swimming && !climbing) {
        if (!crouchState && t - lastCrouchTime > crouchDelay) {
            crouchState = true;
            lastCrouchTime = t;
            if (crouched) {
                if (hasHeadroom(crouchingCapsuleHeight + kStandHeadroom)) crouched = false;
            } else {
                crouched = true;
                prone = false;
                cancelRun();
            }
        }
    } else if (!in->crouchHold) {
        // Releasing the key rearms the toggle. A crouched player who is swimming or climbing is
        // also stood up here, as soon as there is room.
        crouchState = false;
        if ((swimming || climbing) && crouched) standUpIfRoom(standingCapsuleheight);
    }
    // Prone, on the ground only: from prone the player rises to a crouch.
    if (allowProne && in->proneHold && grounded && !swimming && !climbing) {
        if (!proneState && t - lastProneTime > proneDelay) {
            proneState = true;
            lastProneTime = t;
            if (prone) {
                if (hasHeadroom(crouchingCapsuleHeight)) {
                    prone = false;
                    crouched = true;
                }
            } else {
                prone = true;
                crouched = false;
                cancelRun();
            }
        }
    } else if (!in->proneHold) {
        proneState = false;
    }
    // "Jump" while crouched or prone stands up when there is room, and is not a jump.
    if (in->jumpPress && (crouched || prone)) {
        standUpIfRoom(standingCapsuleheight);
        // landingAndJump() runs later in the same frame and would see a standing player with jump
        // pressed. Clearing jumpBtn blocks that jump until the key has been released.
        jumpBtn = false;
    }
}

// Reached from both the physics step and the frame update, which can notice the same landing.
// landState lets the first one play the effects, and landingAndJump() rearms it once the body has
// been in the air for longer than kLandingRearm.
void FPSRigidBodyWalker::playLanding() {
    if (landState) return;  // once per landing
    landState = true;
    if (landfx)
        if (auto* audio = engine().system<engine::AudioSystem>())
            audio->playClipAtPoint(landfx, transform().position());
    if (FPSPlayerComponent && FPSPlayerComponent->WeaponPivotComponent)
        FPSPlayerComponent->WeaponPivotComponent->PlayLandAnim();
    if (engine::Animator* a = cameraAnimator.get()) {
        a->speed = 1;
        a->setTrigger("CamLand");
    }
}

void FPSRigidBodyWalker::landingAndJump() {
    const InputControl* in = InputComponent.get();
    FPSPlayer* player = FPSPlayerComponent.get();
    if (!in || !player) return;
    const float t = now();
    // The ground probe reaches below the feet, so grounded stays true just after take-off. Without
    // kLandingDelay the jump would be taken for a landing at once.
    if (grounded && jumping && t - jumpTimer > kLandingDelay) {
        playLanding();
        jumpfxstate = true;
        jumping = false;
    }
    if (!grounded && landState && t - airTime > kLandingRearm) landState = false;

    const WeaponBehavior* weapon = player->WeaponBehaviorComponent.get();
    const bool aimAllowsJump = !player->zoomed || (weapon && weapon->canJumpZoom);
    if (grounded && !jumping && allowJumping && in->jumpPress && jumpBtn && aimAllowsJump &&
        !crouched && !prone && !belowWater && canWaterJump && !climbing &&
        t - landStartTime > antiBunnyHopFactor && (!tooSteep || inWater)) {
        // The conditions above need a fresh key press (jumpBtn), a pause since the last landing
        // and ground that can be walked, except in water. The jumping flag prevents a second
        // impulse while the probe still reports ground.
        jumpTimer = t;
        if (jumpfxstate) {
            if (player->otherfx && player->jumpfx) player->otherfx->playOneShot(player->jumpfx);
            jumpfxstate = false;
        }
        if (player->WeaponPivotComponent) player->WeaponPivotComponent->PlayJumpAnim();
        if (engine::Animator* a = cameraAnimator.get()) a->setTrigger("CamJump");
        // Gravity's y is negative, so -2 * jumpSpeed_ * g is positive and its root is the take-off
        // speed. With jumpSpeed_ 4 and g -9.81 it is sqrt(78.48), about 8.86. The max keeps the
        // root valid if gravity is zero or points up.
        const float g = world() ? world()->gravity().y : engine::PhysicsWorld::kDefaultGravity.y;
        if (rb)
            rb->addForce({0, std::sqrt(std::max(0.f, -2 * jumpSpeed_ * g)), 0},
                         engine::ForceMode::VelocityChange);
        jumping = true;
        jumpBtn = false;
        if (jumpCancelsSprint) cancelRun();
    }
    // The key has to be up, with the landing pause over, before the next jump is allowed; holding
    // jump does not hop repeatedly.
    if (!in->jumpHold && t - landStartTime > antiBunnyHopFactor) jumpBtn = true;
}

// ------------------------------------------------------------------ every physics step

void FPSRigidBodyWalker::fixedUpdate() {
    // A paused game skips the whole step. The methods called below use rb and capsule without
    // their own null checks and rely on this one.
    if (time().timeScale() <= 0 || !rb || !capsule) return;
    probeGround();
    readInput();
    // Both axes at full give a vector of length 1.414, faster than straight walking. The factor
    // scales both axes: a diagonalStrafeAmt of 0.707 would bring the length back to about 1.
    limitStrafeSpeed = std::abs(inputX) > kDiagonalInput && std::abs(inputY) > kDiagonalInput
                           ? diagonalStrafeAmt
                           : 1.f;
    const bool hide = (swimming && belowWater) || climbing || holdingObject;
    // Runs only on the step where hiding begins, so the weapon pull is cancelled once and not on
    // every step.
    if (hide && !hideWeapon && FPSPlayerComponent && FPSPlayerComponent->WeaponBehaviorComponent)
        FPSPlayerComponent->WeaponBehaviorComponent->CancelWeaponPull(false);
    hideWeapon = hide;
    airAndFalls();
    runRules();
    speeds();
    stanceHeights();
    leaning();
    move();
}

// Casts a sphere down from the centre to find the ground. The reach is taken from the current half
// height, so the sphere ends groundTolerance_ below the feet in each stance. Both flags are
// cleared first, so a miss or an absent world means airborne.
void FPSRigidBodyWalker::probeGround() {
    engine::PhysicsWorld* w = world();
    grounded = false;
    tooSteep = false;
    if (!w) return;
    const Vec3 centre = transform().position();
    const float half = capsuleHalfHeight();
    const float reach = std::max(0.f, half - capsuleCheckRadius) + groundTolerance_;
    auto hitInfo = w->sphereCast(centre, capsuleCheckRadius, Vec3::down(), reach, clipMask,
                                 engine::QueryTriggers::Ignore);
    if (!hitInfo) return;
    grounded = true;
    // The slope under the centre decides whether the ground can be walked; at an edge the
    // ray may miss, and the sphere's contact normal stands in.
    Vec3 normal = hitInfo->normal;
    if (auto ray = w->raycast(centre, Vec3::down(), rayCastHeight, clipMask,
                              engine::QueryTriggers::Ignore))
        normal = ray->normal;
    tooSteep = Vec3::angle(normal, Vec3::up()) > float(slopeLimit);
    // The centre height at which the capsule would rest on this contact. It is used for falls in
    // place of the actual position, because the probe reports ground slightly before the feet
    // reach it.
    groundRestY_ = hitInfo->point.y + half;
    groundTag_ = hitInfo->tag;
    if (Footsteps* f = FootstepsComponent.get()) {
        f->materialType = groundTag_;
        f->onTerrain = false;
        landfx = f->landClip(groundTag_);
    }
}

void FPSRigidBodyWalker::readInput() {
    const InputControl* in = InputComponent.get();
    const float dt = time().deltaTime();
    if (!in || !alive()) {
        inputX = inputY = 0;
    } else {
        const float dz = in->deadzone;
        const float pitch = MouseLookComponent ? MouseLookComponent->inputY : 0.f;
        // While prone, a strong vertical look input stops movement for as long as it lasts.
        if (prone && std::abs(pitch) > kProneLookLimit) {
            inputX = inputY = 0;
        } else {
            // The stick counts as a direction: past the dead zone each axis reads its sign
            // (running forward therefore always reads full forward).
            inputY = std::abs(in->moveY) > dz ? signOf(in->moveY) : 0.f;
            // While running, sideways input has its own threshold in place of the dead zone.
            // canRun still holds the previous step's value, as runRules() comes later.
            const float strafeBand = sprintActive && canRun ? kSprintStrafeInput : dz;
            inputX = std::abs(in->moveX) > strafeBand ? signOf(in->moveX) : 0.f;
        }
    }
    const float lerpRate = swimming ? 3.f : InputLerpSpeed;
    InputXLerpSpeed = InputYLerpSpeed = lerpRate;
    // Each step covers the fraction rate * dt of the remaining distance: at rate 3 and dt 0.02
    // that is 6 percent, so swimming starts and stops softly.
    inputXSmoothed = engine::mathf::lerp(inputXSmoothed, inputX, InputXLerpSpeed * dt);
    inputYSmoothed = engine::mathf::lerp(inputYSmoothed, inputY, InputYLerpSpeed * dt);
}

// Compares grounded with the previous step to catch take-off and landing. fallStartLevel stays at
// the take-off height, so the rise of a jump does not add to the fall, and fallingDistance is
// negative while the body is above that level.
void FPSRigidBodyWalker::airAndFalls() {
    const float t = now();
    const float y = transform().position().y;
    if (!grounded) {
        if (wasGrounded_) {
            // Leaving the ground: the fall is measured from the height the body last rested
            // at (fallStartLevel, kept while grounded).
            airTime = t;
            falling = true;
        }
        fallingDistance = fallStartLevel - y;
    } else if (!wasGrounded_) {
        // Leaving a ledge with the centre at 10 and landing where it rests at 4 gives a fall of 6.
        // Effects and damage have separate thresholds, and water prevents the damage but not the
        // effects.
        const float fall = fallStartLevel - groundRestY_;
        landStartTime = t;
        if (fall > kLandingFxFall) playLanding();
        if (fall > fallDamageThreshold && !inWater) CalculateFallingDamage(fall);
        fallingDistance = 0;
        falling = false;
        fallStartLevel = groundRestY_;
    } else {
        fallStartLevel = groundRestY_;
        fallingDistance = 0;
    }
    wasGrounded_ = grounded;
}

void FPSRigidBodyWalker::CalculateFallingDamage(float fallDistance) {
    // A non-finite distance is rejected so that it cannot reach the player's health. Otherwise
    // damage is linear: a fall of 6 with a multiplier of 2 costs 12.
    if (fallDamageMultiplier <= 0 || !std::isfinite(fallDistance)) return;
    if (FPSPlayer* p = FPSPlayerComponent.get())
        p->ApplyDamage(fallDistance * fallDamageMultiplier);
}

// Stops the sprint and sets cancelSprint, which keeps canRun false until runRules() sees
// RunAfterFire with the sprint key held. The pending callback is cancelled first so that repeated
// calls restart the wait and do not stack up. The wait is kRunResumeDelay if fire is held,
// otherwise zero.
void FPSRigidBodyWalker::cancelRun() {
    sprintActive = false;
    RunAfterFire = false;
    cancelSprint = true;
    cancelInvoke("RunAfterFireFunc");
    const bool fireHeld = InputComponent && InputComponent->fireHold;
    invoke("RunAfterFireFunc", fireHeld ? kRunResumeDelay : 0.f);
}

void FPSRigidBodyWalker::runRules() {
    const InputControl* in = InputComponent.get();
    FPSPlayer* player = FPSPlayerComponent.get();
    if (!in || !player) return;
    const float t = now();
    const float scale = time().timeScale();
    if (allowSprinting) {
        const bool forward = forwardSprintOnly ? inputY > 0 : moving;
        const bool pressed = in->sprintHold && forward;
        // Only the change of pressed is acted on, so a cancelled sprint is not switched on again
        // by this branch while the key stays down.
        if (pressed && !sprintPressed_) {
            sprintStart = t;
            sprintActive = true;
        } else if (!pressed && sprintPressed_) {
            sprintEnd = t;
            if (sprintEnd - sprintStart > sprintDelay_ * scale) sprintActive = false;
        }
        sprintPressed_ = pressed;

        const WeaponBehavior* weapon = player->WeaponBehaviorComponent.get();
        // Firing cancels only an actual run: canRun is still the previous step's value here, so
        // holding fire while walking does not keep restarting the cancel.
        const bool cancel = (in->fireHold && sprintActive && canRun) ||
                            (in->zoomHold && weapon && weapon->canZoom) ||
                            (in->fireHold && player->zoomed) ||
                            (forwardSprintOnly && moving && inputY <= 0) ||
                            (jumpCancelsSprint && jumping) || swimming || climbing ||
                            (weapon && weapon->meleeActive) || (limitedSprint && staminaDepleted);
        if (cancel) {
            // Once cancelled, a lasting cause does not call cancelRun() again, which would push
            // the resume callback back on every step.
            if (sprintActive || !cancelSprint) cancelRun();
        } else if (RunAfterFire && in->sprintHold) {
            cancelSprint = false;
            sprintActive = true;
        }
    }

    // The final decision for this step; speeds(), leaning() and the stamina code below depend on
    // it. Being airborne makes it false while leaving sprintActive alone, so the run goes on after
    // landing.
    canRun = sprintActive && (forwardSprintOnly ? inputY > 0 : moving) && !crouched && !prone &&
             !cancelSprint && grounded;
    const float dt = time().deltaTime();
    if (canRun) {
        player->zoomed = false;
        sprintStopState = false;
        if (limitedSprint) {
            // Stamina is counted in seconds of running. At zero staminaDepleted is set, which
            // cancels the sprint from the next step, and breathFxState lets the breath sound play
            // once per exhaustion.
            staminaForSprintAmt -= dt;
            if (staminaForSprintAmt <= 0) {
                staminaForSprintAmt = 0;
                staminaDepleted = true;
                if (catchBreathSound && !breathFxState) {
                    breathFxState = true;
                    if (player->otherfx && player->catchBreath)
                        player->otherfx->playOneShot(player->catchBreath);
                }
            }
        }
    } else {
        if (!sprintStopState) {
            sprintStopTime = t;
            sprintStopState = true;
        }
        // With sprintRegenWait, an exhausted player gets all stamina back at once after
        // sprintRegenTime without running. Otherwise it returns second for second: 2 seconds of
        // running out of 5 take 2 seconds to recover, and exhaustion ends only at the full amount.
        if (staminaDepleted && sprintRegenWait) {
            if (t - sprintStopTime > sprintRegenTime) {
                staminaForSprintAmt = staminaForSprint;
                staminaDepleted = breathFxState = false;
            }
        } else {
            staminaForSprintAmt = std::min(staminaForSprint, staminaForSprintAmt + dt);
            if (staminaForSprintAmt >= staminaForSprint) staminaDepleted = breathFxState = false;
        }
    }
}

void FPSRigidBodyWalker::speeds() {
    const float dt = time().deltaTime();
    if (canRun) {
        speed = approach(speed, sprintSpeed, kSprintAccel, dt, kSpeedDeadBand);
    } else {
        speed = approach(speed, swimming ? swimSpeed : walkSpeed * moveSpeedMult, kWalkAccel, dt,
                         kSpeedDeadBand);
    }
    const float step = kFactorRate * dt;
    zoomSpeedAmt = moveTowards(zoomSpeedAmt, zoomSpeed ? zoomShare_ : 1.f, step);
    crouchSpeedAmt = moveTowards(crouchSpeedAmt, crouched ? crouchShare_ : 1.f, step);
    proneSpeedAmt = moveTowards(proneSpeedAmt, prone ? proneShare_ : 1.f, step);
    speedAmtY = moveTowards(speedAmtY, inputY < 0 ? backwardShare_ : 1.f, step);
    // The strafe share applies to pure sideways movement; with forward or backward input as well,
    // the factor returns to 1.
    speedAmtX = moveTowards(speedAmtX, inputX != 0 && inputY == 0 ? strafeShare_ : 1.f, step);
}

void FPSRigidBodyWalker::stanceHeights() {
    // Heights are left alone until the level has been loaded for kStanceStartDelay.
    if (time().timeSinceLevelLoad() < kStanceStartDelay) return;
    const float dt = time().deltaTime();
    midPos = moveTowards(midPos, targetCamHeight(), kCamHeightRate * dt);
    const float h = capsule->height();
    const float target = targetCapsuleHeight();
    if (h == target) return;
    // For example, shrinking from 2.0 to 1.9 moves the centre down by 0.05. Half the height also
    // drops by 0.05, so the feet stay put. In the air the centre stays and both ends move.
    const float next = moveTowards(h, target, kCapsuleRate * dt);
    capsule->setHeight(next);
    // The capsule changes about its centre; on the ground the body moves with it so that
    // the feet stay where they are.
    if (grounded)
        transform().setPosition(transform().position() + Vec3::up() * ((next - h) * 0.5f));
}

// Eases the lean offset towards left, right or centre. Holding both keys cancels out, and running,
// being prone or dying brings the lean back to the middle.
void FPSRigidBodyWalker::leaning() {
    const InputControl* in = InputComponent.get();
    float target = 0;
    if (allowLeaning && in && alive() && !canRun && !prone) {
        if (in->leanLeftHold && !in->leanRightHold) target = -leanDistance;
        if (in->leanRightHold && !in->leanLeftHold) target = leanDistance;
    }
    // leanVel carries smoothDamp's velocity from one step to the next, so it has to persist
    // between calls.
    leanPos = engine::mathf::smoothDamp(leanPos, target, leanVel, kLeanSmoothTime,
                                        engine::mathf::kInfinity, time().deltaTime());
    leanAmt = leanPos;
    if (leanObj)
        leanObj->transform().setLocalPosition({leanPos, leanObj->transform().localPosition().y, 0});
    if (leanCol) {
        // The lean collider is active only while the body is noticeably off centre, so it does not
        // collide when upright.
        const bool on = std::abs(leanPos) > kLeanColliderOn;
        if (leanCol->enabled() != on) leanCol->setEnabled(on);
    }
}

// Lifts the body onto a low step in three probes: forwards for a steep face, down from above it
// for a walkable top, then up from that top for free space. The direction must not be near zero,
// since it is normalised, and stepDelay spaces the lifts apart.
void FPSRigidBodyWalker::stairs(const Vec3& wishDir) {
    engine::PhysicsWorld* w = world();
    if (!w || !grounded || crouched || wishDir.sqrLength() < 1e-4f) return;
    const float t = now();
    if (t - lastStepTime <= stepDelay) return;
    const Vec3 dir = Vec3{wishDir.x, 0, wishDir.z}.normalized();
    const float half = capsuleHalfHeight();
    const Vec3 centre = transform().position();
    const float footY = centre.y - half;
    const Vec3 origin{centre.x, footY + kStepProbeLift, centre.z};
    auto face = w->raycast(origin, dir, stepDist, clipMask, engine::QueryTriggers::Ignore);
    if (!face || Vec3::angle(face->normal, Vec3::up()) < kStepFaceAngle) return;
    const Vec3 above =
        face->point + dir * kStepInset + Vec3::up() * (maxStepHeight + kStepProbeLift);
    // The ray starts slightly inside the step, past its edge, and ends at the height of the face
    // hit. The rise is then measured from the feet, so bumps below kMinStep and steps above
    // maxStepHeight are refused.
    auto top = w->raycast(above, Vec3::down(), maxStepHeight + kStepProbeLift, clipMask,
                          engine::QueryTriggers::Ignore);
    if (!top || Vec3::angle(top->normal, Vec3::up()) > float(slopeLimit)) return;
    const float rise = top->point.y - footY;
    if (rise < kMinStep || rise > maxStepHeight) return;
    // The space over the step's edge must be free for the body to go up onto it.
    const float clear = kStepClearShare * capsule->radius();
    if (w->raycast(top->point + Vec3::up() * kMinStep, Vec3::up(), clear, clipMask,
                   engine::QueryTriggers::Ignore))
        return;
    // The body goes up by half the rise in one lift: a step of 0.3 gives 0.15.
    transform().setPosition(centre + Vec3::up() * (rise * 0.5f));
    lastStepTime = t;
}

void FPSRigidBodyWalker::move() {
    const float t = now();
    // While crouched, the step timer is kept so that stairs() stays blocked for kCrouchStepHold
    // after the player stands up again.
    if (crouched) lastStepTime = std::max(lastStepTime, t - stepDelay + kCrouchStepHold);
    const Vec3 local{inputXSmoothed * limitStrafeSpeed, 0, inputYSmoothed * limitStrafeSpeed};
    const Vec3 wished =
        transform().rotation() * local *
        (speed * speedAmtX * speedAmtY * crouchSpeedAmt * proneSpeedAmt * zoomSpeedAmt);
    // Steering needs walkable ground, a climb, water or the first moments in the air. Without it
    // no force is added, so the body keeps its sideways momentum or slides down a steep slope.
    const bool control = (grounded && !tooSteep) || climbing || swimming ||
                         (!grounded && t - airTime < kAirControlTime);
    if (control && alive()) {
        stairs(wished);
        const Vec3 v = rb->velocity();
        const float lim = float(maxVelocityChange);
        // The push is the gap between wanted and actual velocity, limited per axis. With 5 wanted,
        // 1 actual and a limit of 3, x changes by 3 in this step. y stays 0 so that steering does
        // not disturb falling or jumping.
        Vec3 change{std::clamp(wished.x - v.x, -lim, lim), 0,
                    std::clamp(wished.z - v.z, -lim, lim)};
        if (climbing && InputComponent) {
            if (InputComponent->jumpHold) {
                // Subtracting v.y makes this an absolute climb speed: the body reaches climbSpeed
                // * kClimbVerticalShare whatever its current vertical speed.
                change.y = climbSpeed * kClimbVerticalShare - v.y;
            } else if (InputComponent->crouchHold) {
                change.y = -climbSpeed * kClimbVerticalShare - v.y;
            }
        }
        if (change.sqrLength() > 0) rb->addForce(change, engine::ForceMode::VelocityChange);
    }
    // This comes on top of the rigidbody's own gravity, enabled in onEnable(), so a standing or
    // falling body is pulled twice as hard. Multiplying by the mass makes the acceleration
    // independent of it.
    if (!((crouched || prone) && grounded) && !climbing) {
        const Vec3 g = world() ? world()->gravity() : engine::PhysicsWorld::kDefaultGravity;
        rb->addForce(g * rb->mass(), engine::ForceMode::Force);
    }
    if (climbing) {
        const Vec3 v = rb->velocity();
        // Only upward speed is capped while climbing; downward speed passes through unchanged.
        if (v.y > verticalSpeedLimit) rb->setVelocity({v.x, verticalSpeedLimit, v.z});
    }
}

}  // namespace game
