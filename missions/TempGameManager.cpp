#include "missions/TempGameManager.h"

#include "engine/core/Engine.h"
#include "missions/MissionNames.h"

namespace game {

engine::ClassWide<engine::Ref<TempGameManager>> TempGameManager::Instance;
engine::ClassWide<bool> TempGameManager::CutsceneOver{false};

void TempGameManager::awake() {
    Instance = this;
    CutsceneOver = false;  // a level starts with its briefing
}

}  // namespace game

namespace game {

void TempGameManager::reflect(engine::Reflector<TempGameManager>& r) {
    r.method("enemyBudget", &TempGameManager::enemyBudget);
}

void TempGameManager::enemyBudget() {
    // The manager lives with the enemies, which build on this folder: reached by name.
    if (engine::GameObject* manager = engine().find(object::kEnemyManager))
        manager->sendMessage(method::kSetEnemyBudget, kLowEnemyBudget, engine::Receiver::Optional);
}

}  // namespace game
