#include "missions/GameOverAndCompleteHandler.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/MarkerHud.h"
#include "missions/MissionNames.h"
#include "missions/TempGameManager.h"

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
    if (!OnlyOnce3) return;
    IsGameComplete = true;
    DisableObj();
    invoke(method::kCompletePanel, kCompletePanelDelay);
    OnlyOnce3 = false;
}

void GameOverAndCompleteHandler::silence() {
    if (auto* audio = engine().system<engine::AudioSystem>()) audio->setListenerVolume(0);
    if (engine::GameObject* manager = engine().find(object::kEnemyManager))
        manager->setActive(false);
}

void GameOverAndCompleteHandler::showPanel(engine::GameObject* panel, const char* which) {
    if (!panel) {
        log().warning("{0}: no {1} panel to show", gameObject().name(), which);
        return;
    }
    if (engine::GameObject* parent = panel->parent()) parent->setActive(true);
    panel->setActive(true);
}

void GameOverAndCompleteHandler::CompletePanel() {
    silence();
    engine::Prefs& p = prefs();
    const int mission = p.getInt(pref::kLevelSelected);
    for (const DogUnlock& unlock : kDogUnlocks)
        if (unlock.mission == mission) p.setInt(pref::dogKey(unlock.dog), 1);
    if (mission >= 1 && mission <= TempGameManager::kMissions)
        p.setInt(pref::completedKey(mission), 1);
    DisableObj();
    showPanel(GameComplete.get(), "complete");
}

void GameOverAndCompleteHandler::GameOverFunc() {
    silence();
    DisableObj();
    showPanel(GameOver.get(), "over");
}

}  // namespace game
