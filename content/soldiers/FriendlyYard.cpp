#include "content/soldiers/FriendlyYard.h"

#include "content/rig/RigPool.h"
#include "content/soldiers/Soldier.h"
#include "content/soldiers/YardKit.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "missions/EnemyCount.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"

namespace content::soldiers {

namespace {

void build(engine::Scene& s) {
    buildYard(s, kFriendlyYardSize);
    rig::addObjectPool(s);  // shells, marks, pooled sounds, grenades
    skipBriefing();

    const engine::GameObject& enemy = buildSoldierTemplate(s, Side::Enemy);
    const engine::GameObject& friendly = buildSoldierTemplate(s, Side::Friendly);
    placeSoldier(s, enemy, "Enemy A", kEnemyAAt, kBuddyAt);
    placeSoldier(s, enemy, "Enemy B", kEnemyBAt, kBuddyAt);
    placeSoldier(s, friendly, kBuddy, kBuddyAt, (kEnemyAAt + kEnemyBAt) * 0.5f);

    rig::RigHud hud;
    placePlayer(s, {}, 0, true, &hud);
    addLevelEnd(s);
    // The kill-all set-up gives the counter its total: a mission controller that is never
    // switched on, with one wave of a place per enemy.
    engine::GameObject& counter = s.create(kEnemyCountObject);
    auto& mission = counter.addComponent<game::KillAllEnemies_EnemiesInstantiatingMission>();
    mission.setEnabled(false);
    mission.enemiesInstantiation.emplace_back().PositionsOfInstantiation.resize(
        kFriendlyYardEnemies);
    auto& count = counter.addComponent<game::EnemyCount>();
    count.KillAllEnemies = true;
    count.EnemyLeftTextEnableOrDisable = true;
    if (hud.enemyLeft) count.EnemyLeft = hud.enemyLeft->getComponent<engine::Text>();
}

}  // namespace

void registerFriendlyYard(engine::SceneRegistry& registry) {
    registry.add(kFriendlyYard, build);
}

}  // namespace content::soldiers
