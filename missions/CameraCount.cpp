/*
 * Holds the count of objective models and runs the end of the mission by delayed calls. Starting
 * publishes the instance and counts the children; marking the panel entry then queues both the
 * hiding of the panel and the completion. Counter is not tested here, so the caller decides when
 * the objective is done.
 */
#include "missions/CameraCount.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/MissionNames.h"
#include "missions/ObjectiveMarkers.h"

namespace game {

engine::ClassWide<engine::Ref<CameraCount>> CameraCount::Instance;

void CameraCount::reflect(engine::Reflector<CameraCount>& r) {
    using C = CameraCount;
    // The delayed calls below go by these names, so a method passed to invoke has to be registered
    // here.
    r.method(method::kLevelComplete, &C::LevelComplete)
        .method(method::kDeactiveObjectivePanel, &C::DeactiveObjectivePanel)
        .field("Counter", &C::Counter);
}

void CameraCount::start() {
    Instance = this;
    Counter = int(gameObject().childCount());
    if (engine::Text* text = EnemyLeft.get()) {
        if (engine::GameObject* label = text->gameObject().parent()) label->setActive(true);
        text->text = std::to_string(Counter);
    }
}

void CameraCount::ActiveObjectivePanel() {
    if (!showObjectiveDone(ObjectiveKillAllEnemies.get(), kDoneMark))
        log().warning("{0}: no objective panel entry to mark", gameObject().name());
    // Both delays run from this same call, not one after the other: the panel goes and the level
    // completes about 2 s from now.
    invoke(method::kDeactiveObjectivePanel, kPanelTime);
    LevelCompleteOrNot();
}

void CameraCount::LevelCompleteOrNot() {
    invoke(method::kLevelComplete, kCompleteDelay);
}

void CameraCount::DeactiveObjectivePanel() {
    if (engine::GameObject* p = objectivePanelOf(ObjectiveKillAllEnemies.get()))
        p->setActive(false);
}

void CameraCount::LevelComplete() {
    if (GameOverAndCompleteHandler* end = GameOverAndCompleteHandler::Instance.get())
        end->GameCompleteFunc();
}

}  // namespace game
