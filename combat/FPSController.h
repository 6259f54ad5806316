// The look controller on the sniper-position rig's root: the shared look every frame, the
// camera bob by the motor's speed every physics step, and the move, boost and jump input
// handed on to the character motor.
#pragma once

#include "combat/SniperLook.h"

namespace game {

class CharacterMotor;

class FPSController : public engine::Behaviour<FPSController, SniperLook> {
public:
    // Bob by the motor's speed (velocity magnitude x 0.5): above the first, the running bob;
    // above the second, the walking one; below, the camera rests 0.3 up.
    static constexpr float kRunSpeed = 3, kWalkSpeed = 1;

    engine::Ref<CharacterMotor> motor;  ///< taken when the scene starts

    void start() override;
    void update() override;
    void fixedUpdate() override;

    void Move(engine::Vec3 directionVector);
    void Boost(float mult);
    void Jump(bool jump);
};

}  // namespace game
