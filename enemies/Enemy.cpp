/*
 * Moves a character between random ground points and pauses. A timer in update() picks a new
 * target and state, the state sets the horizontal direction and the pose, and the character
 * controller carries out the move. Falling is kept apart in fallvelocity, which overwrites the
 * vertical part of the direction each frame.
 */
#include "enemies/Enemy.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

void Enemy::start() {
    if (!AnimationObject) AnimationObject = getComponent<engine::Animation>();
    if (!characterController) characterController = getComponent<engine::CharacterController>();
    if (engine::Animation* a = AnimationObject.get()) a->playQueued(IdlePose);
}

// Trusts the controller first and casts a short ray down from the middle of its bounds only when
// the controller reports no ground. Without a controller the answer is false.
bool Enemy::groundTest() {
    engine::CharacterController* c = characterController.get();
    if (!c) return false;
    if (c->isGrounded()) return true;
    auto* world = engine().system<engine::PhysicsWorld>();
    return world &&
           world->raycast(c->bounds().center, engine::Vec3::down(), DistanceToGround + 0.1f, ~0u);
}

void Enemy::update() {
    const float dt = time().deltaTime();
    if (timethink > 0) {
        timethink -= dt;
    } else {
        // The point is drawn around the world origin, not around the enemy. As timethink starts at
        // 0, the first update already draws one.
        targetPosition = {random().range(-PatolDistance, PatolDistance), 0,
                          random().range(-PatolDistance, PatolDistance)};
        timethink = random().range(AiDelayMin, AiDelayMax);
        state = random().range(0, 2);
    }
    isGrounded = groundTest();
    const engine::Vec3 at = transform().position();
    const engine::Vec3 goal{targetPosition.x, at.y, targetPosition.z};
    if ((goal - at).sqrLength() > 1e-6f)
        transform().setRotation(engine::Quat::lerp(
            transform().rotation(), engine::Quat::lookRotation(goal - at), dt * kTurnRate));
    engine::Animation* anim = AnimationObject.get();
    if (state == 0) {
        if (anim) anim->crossFade(RunPose, kFade);
        // With Slip 10 and a frame of 0.02 s the direction moves 0.2 of the way to the goal. The
        // clamp stops frames longer than 0.1 s from overshooting.
        moveDirection = engine::Vec3::lerp(moveDirection, (goal - at).normalized(),
                                           std::clamp(dt * Slip, 0.0f, 1.0f));
    } else {
        if (anim) anim->crossFade(IdlePose, kFade);
        moveDirection = {};
    }
    // Landing ends the fall; a fall speed kept from an earlier drop would throw it off the
    // next edge at once.
    if (isGrounded && fallvelocity < 0) fallvelocity = 0;
    moveDirection.y = fallvelocity;
    if (engine::CharacterController* c = characterController.get())
        c->move(moveDirection * Speed * dt);
    // Added after the move, so it counts from the next frame: at 0.02 s and GravityMult 1 each
    // frame adds 1.8 downwards.
    if (!isGrounded) fallvelocity -= GravityMult * kFallRate * dt;
}

}  // namespace game
