// The sniper-position rig's mover on the engine's character controller: it turns the move
// direction it is given into a horizontal velocity within direction-dependent top speeds and
// accelerations, applies gravity and jumping, slides down ground that is too steep, rides
// moving platforms, and reports landing, falling and jumping by the messages "OnLand",
// "OnFall" and "OnJump" to its own object.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/math/Curve.h"
#include "engine/core/math/Mat4.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Quat.h"
#include "engine/core/math/Vec.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class CharacterController;
}

namespace game {

class CharacterMotor : public engine::Behaviour<CharacterMotor> {
public:
    /// How a platform's velocity carries over when the motor leaves it.
    enum class MovementTransferOnJump {
        None = 0,
        InitTransfer = 1,
        PermaTransfer = 2,
        PermaLocked = 3
    };

    struct Movement {
        engine::CollisionFlags collisionFlags = engine::CollisionFlags::None;
        engine::Vec3 velocity;       ///< m/s: the last move's displacement over its step
        engine::Vec3 frameVelocity;  ///< m/s: the platform velocity carried since leaving it
        engine::Vec3 hitPoint;
        engine::Vec3 lastHitPoint{engine::mathf::kInfinity, 0, 0};
    };
    struct Jumping {
        bool enabled = true;
        float baseHeight = 1.6f;       ///< m reached by a tap
        float extraHeight = 1.6f;      ///< m more while the button is held
        float perpAmount = 2.0f;       ///< lean of the jump towards the ground normal
        float steepPerpAmount = 1.5f;  ///< the same on too-steep ground
        bool jumping = false;
        bool holdingJumpButton = false;
        float lastStartTime = 0;          ///< s, game clock
        float lastButtonDownTime = -100;  ///< s; negative: not held
        engine::Vec3 jumpDir = engine::Vec3::up();
    };
    struct MovingPlatform {
        bool enabled = true;
        MovementTransferOnJump movementTransfer = MovementTransferOnJump::PermaTransfer;
        engine::Ref<engine::GameObject> hitPlatform, activePlatform;
        engine::Vec3 activeLocalPoint, activeGlobalPoint;
        engine::Quat activeLocalRotation, activeGlobalRotation;
        engine::Mat4 lastMatrix;
        engine::Vec3 platformVelocity;  ///< m/s of the contact point
        bool newPlatform = false;
    };
    struct Sliding {
        bool enabled = true;
        float slidingSpeed = 15;    ///< m/s down a too-steep slope
        float sidewaysControl = 1;  ///< share of the input across the slope
        float speedControl = 0.4f;  ///< share of the input along the slope
    };

    static constexpr float kJumpBuffer = 0.2f;  ///< s a press before landing still jumps

    bool canControl = true;       ///< input is accepted
    float boostMults = 1;         ///< speed multiplier (the rig's Left Shift)
    float maxForwardSpeed = 5;    ///< units/s
    float maxSidewaysSpeed = 5;   ///< units/s
    float maxBackwardsSpeed = 5;  ///< units/s
    bool useFixedUpdate = true;   ///< move in physics steps, else every frame
    engine::Curve slopeSpeedMultiplier{{{-90, 1}, {0, 1}, {90, 0}}};  ///< by slope degrees
    float maxGroundAcceleration = 30;                                 ///< units/s²
    float maxAirAcceleration = 20;                                    ///< units/s²
    float gravity = 10;                                               ///< units/s²
    float maxFallSpeed = 20;                                          ///< units/s
    engine::Vec3 inputMoveDirection;  ///< world move direction, length up to 1
    bool inputJump = false;           ///< jump held
    Movement movement;
    Jumping jumping;
    MovingPlatform movingPlatform;
    Sliding sliding;
    bool grounded = true;
    engine::Vec3 groundNormal, lastGroundNormal;

    static void reflect(engine::Reflector<CharacterMotor>& r);

    void awake() override;
    void update() override;
    void fixedUpdate() override;
    void onControllerColliderHit(const engine::ControllerHit& hit) override;

    bool IsGrounded() const { return grounded; }
    bool IsJumping() const { return jumping.jumping; }
    bool IsSliding() const { return grounded && sliding.enabled && TooSteep(); }
    bool IsTouchingCeiling() const;
    engine::Vec3 GetDirection() const { return inputMoveDirection; }
    bool TooSteep() const;
    bool IsGroundedTest() const { return groundNormal.y > 0.01f; }
    /// units/s along the local direction `d`: an ellipse of the forward (or backward) top
    /// speed along z and the sideways one along x, all scaled by `boostMults` once.
    float MaxSpeedInDirection(const engine::Vec3& d) const;
    engine::Vec3 GetDesiredHorizontalVelocity() const;
    float CalculateJumpVerticalSpeed(float targetJumpHeight) const;
    float GetMaxAcceleration(bool isGrounded) const {
        return isGrounded ? maxGroundAcceleration : maxAirAcceleration;
    }
    void SetControllable(bool controllable) { canControl = controllable; }
    /// Ungrounds and sets the velocity; "OnExternalVelocity" goes to the object (required).
    void SetVelocity(const engine::Vec3& velocity);

    /// One move of `dt` seconds: input, gravity and jump, platform ride, the controller's move.
    void UpdateFunction(float dt);

private:
    engine::Vec3 ApplyInputVelocityChange(engine::Vec3 velocity, float dt);
    engine::Vec3 ApplyGravityAndJumping(engine::Vec3 velocity, float dt);
    engine::Vec3 AdjustGroundVelocityToNormal(const engine::Vec3& v, const engine::Vec3& n) const;
    bool MoveWithPlatform() const;
    bool transfersPlatformVelocity() const;
    void rideWithPlatform();
    void storePlatformContact();
    void updatePlatformVelocity(float dt);
    engine::Routine SubtractNewPlatformVelocity();

    engine::Ref<engine::CharacterController> controller_;
};

}  // namespace game
