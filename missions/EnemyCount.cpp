/*
 * Turns a kill-all mission's set-up into a starting count and a passed marker check into a delayed
 * win. start() publishes the counter through Instance and picks one of three sources for Counter;
 * nothing else here changes that number, so its users lower it from outside. The end step runs the
 * marker check, and a pass schedules LevelComplete by its reflected name, which hands the win to
 * GameOverAndCompleteHandler.
 */
#include "missions/EnemyCount.h"

#include <string>

#include "engine/ui/Text.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"
#include "missions/MissionNames.h"
#include "missions/ObjectiveMarkers.h"

namespace game {

engine::ClassWide<engine::Ref<EnemyCount>> EnemyCount::Instance;

void EnemyCount::reflect(engine::Reflector<EnemyCount>& r) {
    using C = EnemyCount;
    r.method(method::kLevelComplete, &C::LevelComplete)
        .method(method::kDeactiveObjectivePanel, &C::DeactiveObjectivePanel)
        .field("Counter", &C::Counter)
        .field("BossLevel", &C::BossLevel);
}

void EnemyCount::start() {
    Instance = this;
    Counter = 0;
    auto* mission = getComponent<KillAllEnemies_EnemiesInstantiatingMission>();
    killAllEnemies_EnemiesInstantiatingMission = mission;
    // Without the flag or a controller the children are the count: two children beside waves of 2
    // and 3 give 2, not 5.
    if (!EnemyLeftTextEnableOrDisable || !mission) {
        Counter = int(gameObject().childCount());
        BossLevel = true;
        return;
    }
    // Counter stays 0 here and the label keeps its state.
    if (mission->Loop) return;  // endless waves: nothing to count down
    engine::Text* text = EnemyLeft.get();
    if (engine::GameObject* label = text ? text->gameObject().parent() : nullptr) {
        label->setActive(true);
        if (auto* caption = label->getComponent<engine::Text>()) caption->text = kLabel;
    }
    // Adds to TotalEnemies, which starts at 0: waves of 2 and 3 points give 5.
    for (const auto& wave : mission->enemiesInstantiation)
        TotalEnemies += int(wave.PositionsOfInstantiation.size());
    if (text) text->text = std::to_string(TotalEnemies);
    Counter = TotalEnemies;
}

void EnemyCount::LevelCompleteOrNot() {
    if (IsObjectivesComplete()) invoke(method::kLevelComplete, kCompleteDelay);
}

bool EnemyCount::IsObjectivesComplete() {
    return objectivesComplete(AllObjectivesCompletes, CollisionPoint.get(), *this, markerLogged_);
}

void EnemyCount::LevelComplete() {
    if (GameOverAndCompleteHandler* end = GameOverAndCompleteHandler::Instance.get())
        end->GameCompleteFunc();
}

}  // namespace game
