/*
 * Joins the shared sniper look to the character motor. start() has to come first: it records the
 * camera's rest pose and the root's rotation and fetches the motor. From then on look() runs each
 * frame and bob() each physics step, while the input methods write into the motor if there is one.
 */
#include "combat/FPSController.h"

#include "combat/CharacterMotor.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace game {

void FPSController::start() {
    if (!FPSCamera) FPSCamera = gameObject().getComponentInChildren<engine::Camera>(true);
    if (engine::Camera* cam = FPSCamera.get()) {
        localCameraPositionTemp = cam->transform().localPosition();
        localCameraRotationTemp = cam->transform().localRotation();
        lastRotation = cam->transform().eulerAngles();
    }
    motor = getComponent<CharacterMotor>();
    if (auto* body = getComponent<engine::Rigidbody>()) body->setFreezeRotation(true);
    originalRotation = transform().localRotation();
}

void FPSController::update() {
    // Eases the boost back to 1 by a share of the remaining gap: at 3 with a frame of 0.02 s it
    // drops by 0.04 to 2.96.
    if (CharacterMotor* m = motor.get()) m->boostMults += (1 - m->boostMults) * time().deltaTime();
    look();
}

void FPSController::fixedUpdate() {
    const CharacterMotor* m = motor.get();
    // Because of the halving, running bob starts above a velocity of 6 and walking bob above 2.
    const float speed = m ? m->movement.velocity.length() * 0.5f : 0;
    if (speed > kRunSpeed)
        bob(2, 1.8f);
    else if (speed > kWalkSpeed)
        bob(1, 1);
    else
        bob(1, 0);
}

void FPSController::Move(engine::Vec3 directionVector) {
    const engine::Vec3 world = turnMove(directionVector);
    if (CharacterMotor* m = motor.get()) m->inputMoveDirection = world;
}

void FPSController::Boost(float mult) {
    if (CharacterMotor* m = motor.get()) m->boostMults = mult;
}

void FPSController::Jump(bool jump) {
    if (CharacterMotor* m = motor.get()) m->inputJump = jump;
}

}  // namespace game
