#include "missions/GameOverAndCompleteHandler.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/MarkerHud.h"
#include "missions/MissionNames.h"

namespace game {

engine::ClassWide<engine::Ref<GameOverAndCompleteHandler>> GameOverAndCompleteHandler::Instance;

void GameOverAndCompleteHandler::reflect(engine::Reflector<GameOverAndCompleteHandler>& r) {
    using G = GameOverAndCompleteHandler;
    r.method("GameCompleteFunc", &G::GameCompleteFunc)
        .method("GameOverFunc", &G::GameOverFunc)
        .method("DisableObj", &G::DisableObj)
        .method("EnableObj", &G::EnableObj)
        .method(method::kCompletePanel, &G::CompletePanel);
}

void GameOverAndCompleteHandler::showListed(bool on) {
    for (const auto& entry : GameObjectsWhichYouWantTo_Disable) {
        engine::GameObject* obj = entry.get();
        if (!obj) continue;
        if (obj->getComponent<engine::MarkerHud>()) {
            if (auto* canvas = obj->getComponent<engine::Canvas>()) canvas->setEnabled(on);
            obj->setActive(on);
        } else if (auto* group = obj->getComponent<engine::CanvasGroup>()) {
            group->alpha = on ? 1.f : 0.f;
        } else {
            obj->setActive(on);
        }
    }
}

void GameOverAndCompleteHandler::DisableObj() {
    showListed(false);
}
void GameOverAndCompleteHandler::EnableObj() {
    showListed(true);
}

void GameOverAndCompleteHandler::GameCompleteFunc() {
    if (completed_) return;
    completed_ = true;
    IsGameComplete = true;
    DisableObj();
    invoke(method::kCompletePanel, kCompletePanelDelay);
}

void GameOverAndCompleteHandler::GameOverFunc() {
    DisableObj();
    if (auto* audio = engine().system<engine::AudioSystem>()) audio->setListenerVolume(0);
    if (engine::GameObject* manager = engine().find(object::kEnemyManager))
        manager->setActive(false);
}

}  // namespace game
