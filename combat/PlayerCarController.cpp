/*
 * Runs the car's CharacterStats by hand, Init at start and Tick on each update, and shuts the car
 * down when a bullet stops it.
 */
#include "combat/PlayerCarController.h"

#include "combat/PlayerDead1.h"
#include "enemies/CharacterStats.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void PlayerCarController::start() {
    cStats = getComponent<CharacterStats>();
    if (CharacterStats* stats = cStats.get()) stats->Init();
}

void PlayerCarController::update() {
    if (CharacterStats* stats = cStats.get()) stats->Tick();
}

void PlayerCarController::StopByBullet() {
    setEnabled(false);
    // A kinematic body no longer answers to forces, so the car cannot roll on.
    if (auto* body = getComponent<engine::Rigidbody>()) body->setIsKinematic(true);
    if (PlayerDead1* death = PlayerDead1::Instance.get()) death->Died();
}

}  // namespace game
