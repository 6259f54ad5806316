// The sniper-position rig's mover, in its least form: it walks the rig's character controller
// towards the move direction the look controller hands it, within a top speed and an
// acceleration, under gravity, and keeps the velocity the rifle's bob reads. Jumping, sliding
// down steep ground and riding platforms are not handled yet: the rig stands still.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace engine {
class CharacterController;
}

namespace game {

class CharacterMotor : public engine::Behaviour<CharacterMotor> {
public:
    struct Movement {
        engine::Vec3 velocity;  ///< m/s: the last move's displacement over its step
    };

    bool canControl = true;            ///< input is accepted
    float boostMults = 1;              ///< speed multiplier (the rig's Left Shift)
    float maxForwardSpeed = 5;         ///< units/s; the least form uses it for every way
    float maxGroundAcceleration = 30;  ///< units/s²
    float maxAirAcceleration = 20;     ///< units/s²
    float gravity = 10;                ///< units/s²
    float maxFallSpeed = 20;           ///< units/s
    engine::Vec3 inputMoveDirection;   ///< world move direction, length up to 1
    bool inputJump = false;            ///< jump held; not handled yet
    Movement movement;
    bool grounded = true;

    void awake() override;
    void fixedUpdate() override;

    bool IsGrounded() const { return grounded; }
    engine::Vec3 GetDirection() const { return inputMoveDirection; }
    void SetControllable(bool controllable) { canControl = controllable; }

    /// One move of `dt` seconds: the input's velocity change, gravity, the controller's move.
    void UpdateFunction(float dt);

private:
    engine::Ref<engine::CharacterController> controller_;
};

}  // namespace game
