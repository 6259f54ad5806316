#include "missions/EnemyCount.h"

#include "missions/GameOverAndCompleteHandler.h"
#include "missions/MissionNames.h"

namespace game {

engine::ClassWide<engine::Ref<EnemyCount>> EnemyCount::Instance;

void EnemyCount::reflect(engine::Reflector<EnemyCount>& r) {
    using C = EnemyCount;
    r.method(method::kLevelComplete, &C::LevelComplete)
        .method(method::kDeactiveObjectivePanel, &C::DeactiveObjectivePanel)
        .field("Counter", &C::Counter);
}

void EnemyCount::LevelCompleteOrNot() {
    if (IsObjectivesComplete()) invoke(method::kLevelComplete, kCompleteDelay);
}

bool EnemyCount::IsObjectivesComplete() {
    for (const auto& marker : AllObjectivesCompletes) {
        if (marker && marker->activeInHierarchy()) continue;
        if (CollisionPoint) CollisionPoint->setActive(true);
        return false;
    }
    return true;
}

void EnemyCount::LevelComplete() {
    if (GameOverAndCompleteHandler* end = GameOverAndCompleteHandler::Instance.get())
        end->GameCompleteFunc();
}

}  // namespace game
