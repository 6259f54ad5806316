/*
 * Turns the wished direction into a velocity, moves the character controller by it and then
 * rebuilds the velocity from the distance really covered. UpdateFunction runs the step in a fixed
 * order: input, gravity and jump, platform ride, move, then landing or falling. Ground is known
 * only through onControllerColliderHit, which fills `groundNormal` during the controller's move; a
 * normal still zero afterwards means air. Platform contact is stored at the end of one step and
 * used at the start of the next, and `frameVelocity` carries a platform's speed after leaving it.
 */
#include "combat/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"

namespace game {

using engine::Vec3;

namespace {
constexpr float kCeilingTolerance = 0.001f;    ///< m/s the vertical speed may fall short
// Squared to compare without a root: 0.001 m² is a distance of about 3.2 cm.
constexpr float kNewGroundDistance2 = 0.001f;  ///< m²: a contact this far moved is new ground
}  // namespace

void CharacterMotor::reflect(engine::Reflector<CharacterMotor>& r) {
    r.field("grounded", &CharacterMotor::grounded)
        .field("boostMults", &CharacterMotor::boostMults)
        .field("inputJump", &CharacterMotor::inputJump);
}

void CharacterMotor::awake() {
    controller_ = getComponent<engine::CharacterController>();
    if (!controller_)
        engine().log().warning("CharacterMotor on " + gameObject().name() +
                               ": no CharacterController; it will not move");
}

void CharacterMotor::update() {
    if (!useFixedUpdate) UpdateFunction(time().deltaTime());
}

// The platform is sampled before the move so that a jump in this step takes its current velocity.
// This happens in physics steps even when the motor itself moves per frame.
void CharacterMotor::fixedUpdate() {
    const float dt = time().deltaTime();
    if (movingPlatform.enabled) updatePlatformVelocity(dt);
    if (useFixedUpdate) UpdateFunction(dt);
}

bool CharacterMotor::IsTouchingCeiling() const {
    return engine::hasFlags(movement.collisionFlags, engine::CollisionFlags::Above);
}

// Compares cosines, so a smaller y is steeper: at a 45° limit any normal with y of 0.707 or less
// counts. A zero normal therefore counts as too steep too, which is why callers combine this with
// `grounded`.
bool CharacterMotor::TooSteep() const {
    const float limit = controller_ ? controller_->slopeLimit : 45.0f;
    return groundNormal.y <= std::cos(limit * engine::mathf::kDeg2Rad);
}

float CharacterMotor::MaxSpeedInDirection(const Vec3& d) const {
    if (d == Vec3::zero()) return 0;
    // No sideways speed leaves no ellipse to walk on (and would divide by zero).
    if (maxSidewaysSpeed == 0) return 0;
    // The ellipse's proportions do not depend on the boost; its size takes it once.
    const float m = (d.z > 0 ? maxForwardSpeed : maxBackwardsSpeed) / maxSidewaysSpeed;
    // Without a forward (or backward) speed the division by m below is impossible; pure sideways
    // movement still works, any other direction gives 0.
    if (m == 0) return d.z == 0 ? maxSidewaysSpeed * boostMults : 0;
    // Squeezes z so the ellipse becomes a circle, normalizes there and stretches back. With 6
    // forward, 3 sideways and d = (1, 0, 1), m is 2, u is (0.894, 0, 0.447), the stretched length
    // 1.265 and the speed 3.79.
    const Vec3 u = Vec3{d.x, 0, d.z / m}.normalized();
    return Vec3{u.x, 0, u.z * m}.length() * maxSidewaysSpeed * boostMults;
}

Vec3 CharacterMotor::GetDesiredHorizontalVelocity() const {
    const engine::Transform& tr = transform();
    // The limits are per local axis, so the world direction is turned into the body's frame and
    // back. Its length scales the result: a half-length input walks at half the top speed.
    const Vec3 local = tr.inverseTransformDirection(inputMoveDirection);
    float speed = MaxSpeedInDirection(local);
    if (grounded) {
        // The slope is taken from the direction of the last real movement, not from the ground
        // normal, so climbing slows the walk and descending does not. The clamp keeps rounding
        // from pushing asin outside its range into NaN.
        const float y = std::clamp(movement.velocity.normalized().y, -1.0f, 1.0f);
        speed *= slopeSpeedMultiplier.evaluate(std::asin(y) * engine::mathf::kRad2Deg);
    }
    return tr.transformDirection(local * speed);
}

// From v² = 2gh: 1.6 m at gravity 10 gives the root of 32, about 5.66. A negative height counts as
// 0 instead of yielding NaN.
float CharacterMotor::CalculateJumpVerticalSpeed(float targetJumpHeight) const {
    return std::sqrt(2 * std::max(0.0f, targetJumpHeight) * gravity);
}

void CharacterMotor::SetVelocity(const Vec3& velocity) {
    // While grounded, the next step would cut an upward velocity to 0, so a launch needs the motor
    // in the air first.
    grounded = false;
    movement.velocity = velocity;
    movement.frameVelocity = Vec3::zero();
    gameObject().sendMessage("OnExternalVelocity");
}

// The first cross product is the horizontal axis across v, the second the direction along the
// ground plane. The length of v is kept, so a slope changes the direction and not the speed.
Vec3 CharacterMotor::AdjustGroundVelocityToNormal(const Vec3& v, const Vec3& n) const {
    const Vec3 sideways = Vec3::cross(Vec3::up(), v);
    return Vec3::cross(sideways, n).normalized() * v.length();
}

bool CharacterMotor::transfersPlatformVelocity() const {
    return movingPlatform.enabled &&
           (movingPlatform.movementTransfer == MovementTransferOnJump::InitTransfer ||
            movingPlatform.movementTransfer == MovementTransferOnJump::PermaTransfer);
}

bool CharacterMotor::MoveWithPlatform() const {
    return movingPlatform.enabled &&
           (grounded || movingPlatform.movementTransfer == MovementTransferOnJump::PermaLocked) &&
           movingPlatform.activePlatform;
}

// Steers v towards the desired velocity by at most one step of acceleration. While airborne it
// returns y as 0, and ApplyGravityAndJumping then takes the fall speed from `movement.velocity`.
Vec3 CharacterMotor::ApplyInputVelocityChange(Vec3 v, float dt) {
    if (!canControl) inputMoveDirection = Vec3::zero();
    Vec3 desired;
    if (grounded && TooSteep()) {
        // Down the slope, the input steering it a little along and fully across.
        desired = Vec3{groundNormal.x, 0, groundNormal.z}.normalized();
        // Input along the slope counts 0.4 and across it 1, both times slidingSpeed. At 15,
        // pushing straight uphill still slides down at (1 - 0.4) * 15 = 9, and pushing downhill
        // gives 21.
        const Vec3 along = Vec3::project(inputMoveDirection, desired);
        desired = desired + along * sliding.speedControl +
                  (inputMoveDirection - along) * sliding.sidewaysControl;
        desired = desired * sliding.slidingSpeed;
    } else {
        desired = GetDesiredHorizontalVelocity();
    }
    if (movingPlatform.enabled &&
        movingPlatform.movementTransfer == MovementTransferOnJump::PermaTransfer) {
        // The wish is relative to the platform that was left; without this the air acceleration
        // would brake the carried speed away.
        desired += movement.frameVelocity;
        desired.y = 0;
    }
    if (grounded)
        desired = AdjustGroundVelocityToNormal(desired, groundNormal);
    else
        v.y = 0;
    Vec3 change = desired - v;
    // At 30 units/s² and a 0.02 s step the velocity changes by at most 0.6 on the ground.
    const float limit = GetMaxAcceleration(grounded) * dt;
    if (change.sqrLength() > limit * limit) change = change.normalized() * limit;
    // Without control a grounded motor still brakes to a stop, while an airborne one keeps its
    // momentum.
    if (grounded || canControl) v += change;
    if (grounded) v.y = std::min(v.y, 0.0f);
    return v;
}

Vec3 CharacterMotor::ApplyGravityAndJumping(Vec3 v, float dt) {
    const float now = time().time();
    if (!inputJump || !canControl) {
        jumping.holdingJumpButton = false;
        jumping.lastButtonDownTime = -100;
    }
    // Stamps the first step of a press, as the time stays non-negative while the button is held. A
    // press more than kJumpBuffer before landing thus does not jump on touchdown.
    if (inputJump && jumping.lastButtonDownTime < 0 && canControl) jumping.lastButtonDownTime = now;

    if (grounded) {
        v.y = std::min(0.0f, v.y) - gravity * dt;
    } else {
        // Air gravity is doubled. Holding the button gives one share back along jumpDir for
        // extraHeight / takeoff speed, about 1.6 / 5.66 = 0.28 s with the defaults.
        v.y = movement.velocity.y - 2 * gravity * dt;
        // Holding the button carries the jump higher for a while.
        if (jumping.jumping && jumping.holdingJumpButton &&
            now < jumping.lastStartTime +
                      jumping.extraHeight / CalculateJumpVerticalSpeed(jumping.baseHeight))
            v += jumping.jumpDir * (gravity * dt);
        v.y = std::max(v.y, -maxFallSpeed);
    }

    if (!grounded) return v;
    if (jumping.enabled && canControl && now - jumping.lastButtonDownTime < kJumpBuffer) {
        // Cleared before the move so that UpdateFunction does not press the jumping body back to
        // the ground.
        grounded = false;
        jumping.jumping = true;
        jumping.lastStartTime = now;
        jumping.lastButtonDownTime = -100;
        jumping.holdingJumpButton = true;
        jumping.jumpDir = Vec3::slerp(Vec3::up(), groundNormal,
                                      TooSteep() ? jumping.steepPerpAmount : jumping.perpAmount);
        // Drops the gravity added above, so the takeoff speed does not depend on the step length.
        v.y = 0;
        v += jumping.jumpDir * CalculateJumpVerticalSpeed(jumping.baseHeight);
        // Both transfer modes add the platform's speed here, but only PermaTransfer keeps it as
        // part of the wish. With InitTransfer and no input, 2 units/s fade in 0.1 s at an air
        // acceleration of 20.
        if (transfersPlatformVelocity()) {
            movement.frameVelocity = movingPlatform.platformVelocity;
            v += movingPlatform.platformVelocity;
        }
        gameObject().sendMessage("OnJump", {}, engine::Receiver::Optional);
    } else {
        jumping.holdingJumpButton = false;
    }
    return v;
}

// Applies the platform's motion since storePlatformContact ran: the stored local point, seen
// through the platform's present pose, shows where the contact has gone.
void CharacterMotor::rideWithPlatform() {
    engine::Transform& tr = transform();
    const engine::Transform& platform = movingPlatform.activePlatform->transform();
    const Vec3 moved =
        platform.transformPoint(movingPlatform.activeLocalPoint) - movingPlatform.activeGlobalPoint;
    // Goes through the controller, so a wall can stop the body while the platform carries it.
    if (moved != Vec3::zero()) controller_->move(moved);
    const engine::Quat turn = platform.rotation() * movingPlatform.activeLocalRotation *
                              movingPlatform.activeGlobalRotation.inverse();
    // Takes over the turn about the vertical alone, so a tilting platform does not tip the body
    // over.
    const float yaw = turn.eulerAngles().y;
    if (yaw != 0) tr.rotate(Vec3{0, yaw, 0});
}

void CharacterMotor::storePlatformContact() {
    engine::Transform& tr = transform();
    const engine::Transform& platform = movingPlatform.activePlatform->transform();
    const engine::CharacterController& cc = *controller_;
    // The centre of the capsule's lower sphere: with centre y 1, height 2 and radius 0.4 it lies
    // 0.4 above the position.
    movingPlatform.activeGlobalPoint =
        tr.position() + Vec3::up() * (cc.center().y - cc.height() * 0.5f + cc.radius());
    movingPlatform.activeLocalPoint =
        platform.inverseTransformPoint(movingPlatform.activeGlobalPoint);
    movingPlatform.activeGlobalRotation = tr.rotation();
    movingPlatform.activeLocalRotation = platform.rotation().inverse() * tr.rotation();
}

void CharacterMotor::updatePlatformVelocity(float dt) {
    MovingPlatform& p = movingPlatform;
    if (!p.activePlatform) {
        p.platformVelocity = Vec3::zero();
        return;
    }
    const engine::Mat4 now = p.activePlatform->transform().localToWorldMatrix();
    // Measured at the contact point, so a turning platform counts as well. In the first step on a
    // new platform the matrix is merely recorded and the velocity keeps its old value.
    if (!p.newPlatform && dt > 0)
        p.platformVelocity = (now.transformPoint(p.activeLocalPoint) -
                              p.lastMatrix.transformPoint(p.activeLocalPoint)) /
                             dt;
    p.lastMatrix = now;
    p.newPlatform = false;
}

void CharacterMotor::UpdateFunction(float dt) {
    // Also protects the division by dt that derives the achieved velocity.
    if (dt <= 0) return;
    Vec3 v = movement.velocity;
    v = ApplyInputVelocityChange(v, dt);
    v = ApplyGravityAndJumping(v, dt);

    engine::CharacterController* cc = controller_.get();
    if (!cc || !cc->isActiveAndEnabled()) {
        movement.velocity = v;
        return;
    }
    engine::Transform& tr = transform();
    // Has to come before lastPosition is read, or the platform's motion would be counted as the
    // motor's own velocity.
    if (MoveWithPlatform()) rideWithPlatform();

    const Vec3 lastPosition = tr.position();
    Vec3 offset = v * dt;
    // Keeps contact when walking downhill or off a step. Using the horizontal distance as a
    // minimum covers slopes up to 45°, even for a fast motor.
    const float pushDown = std::max(cc->stepOffset, Vec3{offset.x, 0, offset.z}.length());
    if (grounded) offset.y -= pushDown;

    movingPlatform.hitPlatform = nullptr;
    // Cleared right before the move, since the contact callback accepts only normals with a larger
    // y than the one already held.
    groundNormal = Vec3::zero();
    movement.collisionFlags = cc->move(offset);
    movement.lastHitPoint = movement.hitPoint;
    lastGroundNormal = groundNormal;

    // Without a ground hit the old platform stays active, which lets PermaLocked keep following it
    // through the air.
    if (movingPlatform.enabled && movingPlatform.hitPlatform &&
        movingPlatform.activePlatform.get() != movingPlatform.hitPlatform.get()) {
        movingPlatform.activePlatform = movingPlatform.hitPlatform;
        movingPlatform.lastMatrix = movingPlatform.activePlatform->transform().localToWorldMatrix();
        movingPlatform.newPlatform = true;
    }

    // The velocity is what the move achieved, its horizontal part no more than was asked.
    const Vec3 askedH{v.x, 0, v.z};
    Vec3 moved = (tr.position() - lastPosition) / dt;
    const Vec3 movedH{moved.x, 0, moved.z};
    if (askedH == Vec3::zero()) {
        moved = Vec3{0, moved.y, 0};
    } else {
        // Share of the asked motion that was achieved: asked (4, 0, 0) and moved (3, 0, 2) give 12
        // / 16 = 0.75, hence (3, 0, 0). Sideways deflection is dropped, and the clamp stops a push
        // back from reversing the velocity.
        const float share = Vec3::dot(movedH, askedH) / askedH.sqrLength();
        moved = askedH * std::clamp(share, 0.0f, 1.0f) + Vec3::up() * moved.y;
    }
    // The extra push towards the ground also lands here, so it never enters the stored velocity.
    if (moved.y < v.y - kCeilingTolerance) {
        if (moved.y < 0)
            moved.y = v.y;  // stopped by ground or a step: keep the fall's speed
        else
            jumping.holdingJumpButton = false;  // met a ceiling
    }
    movement.velocity = moved;

    // Walking off an edge carries the platform's velocity just as a jump does.
    if (grounded && !IsGroundedTest()) {
        grounded = false;
        if (transfersPlatformVelocity()) {
            movement.frameVelocity = movingPlatform.platformVelocity;
            movement.velocity += movingPlatform.platformVelocity;
        }
        gameObject().sendMessage("OnFall", {}, engine::Receiver::Optional);
        // The push towards the ground found none: take it back.
        tr.setPosition(tr.position() + Vec3::up() * pushDown);
    } else if (!grounded && IsGroundedTest()) {
        grounded = true;
        jumping.jumping = false;
        startRoutine(SubtractNewPlatformVelocity());
        gameObject().sendMessage("OnLand", {}, engine::Receiver::Optional);
    }

    // Stored after the last change of position, so the next ride sees nothing but the platform's
    // own motion.
    if (MoveWithPlatform()) storePlatformContact();
}

void CharacterMotor::onControllerColliderHit(const engine::ControllerHit& hit) {
    // Takes floor contacts met while moving down, and among several the flattest.
    if (hit.normal.y <= 0 || hit.normal.y <= groundNormal.y || hit.moveDirection.y >= 0) return;
    // A contact that barely moved keeps the previous normal, so the slope does not flicker between
    // neighbouring faces. The first contact counts as new because lastHitPoint starts at infinity.
    const bool fresh = (hit.point - movement.lastHitPoint).sqrLength() > kNewGroundDistance2 ||
                       lastGroundNormal == Vec3::zero();
    groundNormal = fresh ? hit.normal : lastGroundNormal;
    movingPlatform.hitPlatform = hit.gameObject;
    movement.hitPoint = hit.point;
    // Touching ground ends the carried speed; from here the platform ride moves the body.
    movement.frameVelocity = Vec3::zero();
}

// After landing, turns the world velocity into one relative to the platform: landing at 2 units/s
// on a platform moving at 2 leaves 0. Without it the ride and the velocity would count that speed
// twice.
engine::Routine CharacterMotor::SubtractNewPlatformVelocity() {
    if (!transfersPlatformVelocity()) co_return;
    // A platform just stepped onto has no velocity yet: wait until it has one.
    if (movingPlatform.newPlatform) {
        engine::Ref<engine::GameObject> platform = movingPlatform.activePlatform;
        // The first physics step clears newPlatform, the second can measure a velocity.
        co_await engine::NextFixedStep{};
        co_await engine::NextFixedStep{};
        if (grounded && platform.get() == movingPlatform.activePlatform.get())
            co_await engine::NextFrame{};
    }
    movement.velocity -= movingPlatform.platformVelocity;
}

}  // namespace game
