#include "enemies/CharacterStats.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace game {

engine::ClassWide<int> CharacterStats::randomAnim{0};

void CharacterStats::reflect(engine::Reflector<CharacterStats>& r) {
    using C = CharacterStats;
    r.field("health", &C::health).field("dead", &C::dead).field("team", &C::team);
}

void CharacterStats::Init() {
    health = kFullHealth;
    controllerCollider = gameObject().getComponent<engine::Collider>();
}

void CharacterStats::Tick() {
    if (selectCube) selectCube->setActive(selected);
    if (run) crouch = false;
    if (alertDebugCube) {
        const float s = kAlertCubeScale * float(alertLevel);
        alertDebugCube->transform().setLocalScale({s, s, s});
    }
    if (!dead && !immortal && health <= 0) {
        health = 0;
        dead = true;
        KillCharacter();
    }
}

void CharacterStats::KillCharacter() {
    randomAnim = (randomAnim + 1) % kDeathAnimations;
    if (controllerCollider) controllerCollider->setEnabled(false);
    engine().destroy(gameObject(), kRemoveDelay);
}

}  // namespace game
