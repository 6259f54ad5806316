#include "missions/CameraCount.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/MissionNames.h"

namespace game {

engine::ClassWide<engine::Ref<CameraCount>> CameraCount::Instance;

void CameraCount::reflect(engine::Reflector<CameraCount>& r) {
    using C = CameraCount;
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

engine::GameObject* CameraCount::panel() const {
    engine::GameObject* entry = ObjectiveKillAllEnemies.get();
    engine::GameObject* list = entry ? entry->parent() : nullptr;
    return list ? list->parent() : nullptr;
}

void CameraCount::ActiveObjectivePanel() {
    if (engine::GameObject* entry = ObjectiveKillAllEnemies.get()) {
        if (entry->childCount() > kDoneMark) entry->child(kDoneMark)->setActive(true);
        if (engine::GameObject* p = panel()) p->setActive(true);
    } else {
        log().warning("{0}: no objective panel entry to mark", gameObject().name());
    }
    invoke(method::kDeactiveObjectivePanel, kPanelTime);
    LevelCompleteOrNot();
}

void CameraCount::LevelCompleteOrNot() {
    invoke(method::kLevelComplete, kCompleteDelay);
}

void CameraCount::DeactiveObjectivePanel() {
    if (engine::GameObject* p = panel()) p->setActive(false);
}

void CameraCount::LevelComplete() {
    if (GameOverAndCompleteHandler* end = GameOverAndCompleteHandler::Instance.get())
        end->GameCompleteFunc();
}

}  // namespace game
