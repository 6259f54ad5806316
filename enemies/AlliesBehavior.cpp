/*
 * Sends the soldiers around this one after the player by finding their body-part colliders in a
 * sphere and switching the AI above each to its chase state. Without a kill-all mission, or with
 * one that forbids it, nothing happens.
 */
#include "enemies/AlliesBehavior.h"

#include "enemies/CharacterStats.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"

namespace game {

void AlliesBehavior::Init() { enAI_main = getComponent<EnemyAI>(); }

void AlliesBehavior::AlertEveryoneInsideRangeTowardsPlayer(float range, CharacterStats* player) {
    const KillAllEnemies_EnemiesInstantiatingMission* mission =
        KillAllEnemies_EnemiesInstantiatingMission::Instance.get();
    if (!mission || mission->DonotAttackOnSniper) return;
    const auto* physics = engine().system<engine::PhysicsWorld>();
    if (!physics) return;
    for (engine::Collider* col : physics->overlapSphere(transform().position(), range)) {
        const engine::GameObject& part = col->gameObject();
        if (!part.getComponent(soldier::kHitBodyClass)) continue;
        EnemyAI* ally = part.getComponentInParent<EnemyAI>(true);
        if (!ally) continue;
        // The alert flag and the target are set before the state change, so the chase starts with
        // both in place.
        if (auto* stats = ally->getComponent<CharacterStats>()) stats->alert = true;
        ally->target = player;
        ally->AI_State_Chase();
    }
}

}  // namespace game
