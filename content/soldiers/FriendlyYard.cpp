#include "content/soldiers/FriendlyYard.h"

#include <string>

#include "content/soldiers/Soldier.h"
#include "content/soldiers/YardKit.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "missions/EnemyCount.h"
#include "missions/GameOverAndCompleteHandler.h"

namespace content::soldiers {

namespace {

void build(engine::Scene& s) {
    buildYard(s, kFriendlyYardSize);
    skipBriefing();

    const engine::GameObject& enemy = buildSoldierTemplate(s, Side::Enemy);
    const engine::GameObject& friendly = buildSoldierTemplate(s, Side::Friendly);
    placeSoldier(s, enemy, "Enemy A", kEnemyAAt, kBuddyAt);
    placeSoldier(s, enemy, "Enemy B", kEnemyBAt, kBuddyAt);
    placeSoldier(s, friendly, kBuddy, kBuddyAt, (kEnemyAAt + kEnemyBAt) * 0.5f);

    rig::RigHud hud;
    placePlayer(s, {}, 0, true, &hud);
    s.create("Level End").addComponent<game::GameOverAndCompleteHandler>();
    auto& count = s.create(kEnemyCountObject).addComponent<game::EnemyCount>();
    count.KillAllEnemies = true;
    count.Counter = kFriendlyYardEnemies;
    if (hud.enemyLeft)
        if (auto* text = hud.enemyLeft->getComponent<engine::Text>()) {
            count.EnemyLeft = text;
            text->text = std::to_string(kFriendlyYardEnemies);
        }
}

}  // namespace

void registerFriendlyYard(engine::SceneRegistry& registry) {
    registry.add(kFriendlyYard, build);
}

}  // namespace content::soldiers
