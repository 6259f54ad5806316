/*
 * Counts its own children on waking and, when told the targets are gone, runs the panel display
 * and the level's end side by side. Both follow-ups are invoked by reflected name, so those names
 * must stay registered in reflect(). The marker check gates the win alone, not the panel.
 */
#include "missions/EnemyCount1.h"

#include <string>

#include "engine/ui/Text.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/MissionNames.h"
#include "missions/ObjectiveMarkers.h"

namespace game {

engine::ClassWide<engine::Ref<EnemyCount1>> EnemyCount1::Instance;

void EnemyCount1::reflect(engine::Reflector<EnemyCount1>& r) {
    using C = EnemyCount1;
    r.method(method::kLevelComplete, &C::LevelComplete)
        .method(method::kDeactiveObjectivePanel, &C::DeactiveObjectivePanel)
        .field("Counter", &C::Counter);
}

// The count and read-out are taken in awake, so they are set before the start step. A missing
// read-out leaves Counter valid.
void EnemyCount1::awake() {
    Instance = this;
    Counter = int(gameObject().childCount());
    if (engine::Text* text = EnemyLeft.get()) {
        if (engine::GameObject* label = text->gameObject().parent()) label->setActive(true);
        text->text = std::to_string(Counter);
    }
}

// An unset entry costs a warning and no more: the hide step and the marker check still run.
void EnemyCount1::ActiveObjectivePanel() {
    if (!showObjectiveDone(ObjectiveKillAllEnemies.get(), kDoneMark))
        log().warning("{0}: no objective panel entry to mark", gameObject().name());
    invoke(method::kDeactiveObjectivePanel, kPanelTime);
    LevelCompleteOrNot();
}

void EnemyCount1::LevelCompleteOrNot() {
    if (IsObjectivesComplete()) invoke(method::kLevelComplete, kCompleteDelay);
}

bool EnemyCount1::IsObjectivesComplete() {
    return objectivesComplete(AllObjectivesCompletes, CollisionPoint.get(), *this, markerLogged_);
}

// Finds the panel again from the entry, which may have been unset or removed during the wait.
void EnemyCount1::DeactiveObjectivePanel() {
    if (engine::GameObject* p = objectivePanelOf(ObjectiveKillAllEnemies.get()))
        p->setActive(false);
}

void EnemyCount1::LevelComplete() {
    if (GameOverAndCompleteHandler* end = GameOverAndCompleteHandler::Instance.get())
        end->GameCompleteFunc();
}

}  // namespace game
