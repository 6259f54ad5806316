#include "missions/EnemyCount1.h"

#include <string>

#include "engine/ui/Text.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/MissionNames.h"

namespace game {

engine::ClassWide<engine::Ref<EnemyCount1>> EnemyCount1::Instance;

void EnemyCount1::reflect(engine::Reflector<EnemyCount1>& r) {
    using C = EnemyCount1;
    r.method(method::kLevelComplete, &C::LevelComplete)
        .method(method::kDeactiveObjectivePanel, &C::DeactiveObjectivePanel)
        .field("Counter", &C::Counter);
}

void EnemyCount1::start() {
    Instance = this;
    Counter = int(gameObject().childCount());
    if (engine::Text* text = EnemyLeft.get()) text->text = std::to_string(Counter);
}

engine::GameObject* EnemyCount1::panel() const {
    engine::GameObject* entry = ObjectiveKillAllEnemies.get();
    engine::GameObject* list = entry ? entry->parent() : nullptr;
    return list ? list->parent() : nullptr;
}

void EnemyCount1::ActiveObjectivePanel() {
    if (engine::GameObject* entry = ObjectiveKillAllEnemies.get()) {
        if (entry->childCount() > kDoneMark) entry->child(kDoneMark)->setActive(true);
        if (engine::GameObject* p = panel()) p->setActive(true);
    }
    invoke(method::kDeactiveObjectivePanel, kPanelTime);
    for (const auto& marker : AllObjectivesCompletes) {
        if (marker && marker->activeInHierarchy()) continue;
        if (CollisionPoint) CollisionPoint->setActive(true);
        return;
    }
    invoke(method::kLevelComplete, kCompleteDelay);
}

void EnemyCount1::DeactiveObjectivePanel() {
    if (engine::GameObject* p = panel()) p->setActive(false);
}

void EnemyCount1::LevelComplete() {
    if (GameOverAndCompleteHandler* end = GameOverAndCompleteHandler::Instance.get())
        end->GameCompleteFunc();
}

}  // namespace game
