/*
 * Starts the reinforcement spawner when the player first enters the zone.
 */
#include "missions/CollissionEnemyInstantiation.h"

#include "combat/FPSPlayer.h"
#include "enemies/InstantiatingEnemies.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace game {

void CollissionEnemyInstantiation::onTriggerEnter(engine::Collider& other) {
    if (!OnlyOnce || !other.gameObject().getComponent<FPSPlayer>()) return;
    // Spent before the spawner is looked up, so a scene without one logs a single warning.
    OnlyOnce = false;
    InstantiatingEnemies* spawner = InstantiatingEnemies::Instance.get();
    if (!spawner) {
        log().warning("{0}: no reinforcement spawner in the scene", gameObject().name());
        return;
    }
    // The call takes no argument, so the zone is handed over first.
    spawner->colEnemyInstantiation = this;
    spawner->ColInstantiateEnemiesFunc();
}

}  // namespace game
