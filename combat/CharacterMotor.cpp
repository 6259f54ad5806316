#include "combat/CharacterMotor.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"

namespace game {

void CharacterMotor::awake() {
    controller_ = getComponent<engine::CharacterController>();
}

void CharacterMotor::fixedUpdate() {
    UpdateFunction(time().deltaTime());
}

void CharacterMotor::UpdateFunction(float dt) {
    if (dt <= 0) return;
    engine::Vec3 v = movement.velocity;
    // Horizontal: towards the input at the top speed, the change limited by the acceleration.
    engine::Vec3 want = canControl ? inputMoveDirection : engine::Vec3{};
    want.y = 0;
    want = want * (maxForwardSpeed * boostMults);
    engine::Vec3 change = want - engine::Vec3{v.x, 0, v.z};
    const float limit = (grounded ? maxGroundAcceleration : maxAirAcceleration) * dt;
    if (change.length() > limit) change = change.normalized() * limit;
    if (grounded || canControl) v += change;
    // Vertical: gravity, held at the ground, twice as strong in the air, up to the fall limit.
    v.y = grounded ? std::min(0.0f, v.y) - gravity * dt
                   : std::max(v.y - 2 * gravity * dt, -maxFallSpeed);

    engine::CharacterController* cc = controller_.get();
    if (!cc || !cc->isActiveAndEnabled()) {
        movement.velocity = v;
        return;
    }
    const engine::Vec3 before = transform().position();
    cc->move(v * dt);
    engine::Vec3 moved = (transform().position() - before) / dt;
    grounded = cc->isGrounded();
    if (grounded && moved.y < 0) moved.y = 0;
    movement.velocity = moved;
}

}  // namespace game
