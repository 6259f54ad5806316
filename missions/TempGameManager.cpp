#include "missions/TempGameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "missions/MissionNames.h"

namespace game {

engine::ClassWide<engine::Ref<TempGameManager>> TempGameManager::Instance;
engine::ClassWide<bool> TempGameManager::CutsceneOver{false};

namespace {
constexpr engine::Ref<engine::GameObject> TempGameManager::*kLevels[TempGameManager::kMissions] = {
    &TempGameManager::Level_1,  &TempGameManager::Level_2,  &TempGameManager::Level_3,
    &TempGameManager::Level_4,  &TempGameManager::Level_5,  &TempGameManager::Level_6,
    &TempGameManager::Level_7,  &TempGameManager::Level_8,  &TempGameManager::Level_9,
    &TempGameManager::Level_10, &TempGameManager::Level_11, &TempGameManager::Level_12,
    &TempGameManager::Level_13, &TempGameManager::Level_14, &TempGameManager::Level_15,
    &TempGameManager::Level_16, &TempGameManager::Level_17, &TempGameManager::Level_18,
    &TempGameManager::Level_19, &TempGameManager::Level_20, &TempGameManager::Level_21,
    &TempGameManager::Level_22, &TempGameManager::Level_23, &TempGameManager::Level_24,
    &TempGameManager::Level_25, &TempGameManager::Level_26, &TempGameManager::Level_27,
    &TempGameManager::Level_28, &TempGameManager::Level_29, &TempGameManager::Level_30};
}  // namespace

void TempGameManager::reflect(engine::Reflector<TempGameManager>& r) {
    r.method("enemyBudget", &TempGameManager::enemyBudget)
        .method("ActivateLevel", &TempGameManager::ActivateLevel);
}

void TempGameManager::awake() {
    Instance = this;
    CutsceneOver = false;  // a level starts with its briefing
    ActivateLevel();
}

engine::GameObject* TempGameManager::level(int n) const {
    if (n < 1 || n > kMissions) return nullptr;
    return (this->*kLevels[n - 1]).get();
}

void TempGameManager::ActivateLevel() {
    if (engine::GameObject* root = level(prefs().getInt(pref::kLevelSelected)))
        root->setActive(true);
}

void TempGameManager::enemyBudget() {
    // The manager lives with the enemies, which build on this folder: reached by name.
    if (engine::GameObject* manager = engine().find(object::kEnemyManager))
        manager->sendMessage(method::kSetEnemyBudget, kLowEnemyBudget, engine::Receiver::Optional);
}

}  // namespace game
