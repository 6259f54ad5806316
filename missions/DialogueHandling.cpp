#include "missions/DialogueHandling.h"

#include "combat/FPSPlayer.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"
#include "missions/TempGameManager.h"
#include "missions/TutorialHandling.h"

namespace game {

namespace {
constexpr const char* kAfterLoading = "AfterLoading";
}

void DialogueHandling::reflect(engine::Reflector<DialogueHandling>& r) {
    r.method(kAfterLoading, &DialogueHandling::AfterLoading)
        .method("NextButton", &DialogueHandling::NextButton)
        .field("Counter", &DialogueHandling::Counter);
}

void DialogueHandling::start() {
    if (Loading) Loading->setActive(true);
    if (NextButtonObj) NextButtonObj->setActive(false);
    if (engine::GameObject* panel = gameObject().child(0)) panel->setActive(false);
    invoke(kAfterLoading, kLoadingTime);
}

void DialogueHandling::AfterLoading() {
    if (engine::GameObject* panel = gameObject().child(0)) panel->setActive(true);
    if (Loading) Loading->setActive(false);
    for (const auto& obj : ObjectWhichYouWantToDisable)
        if (obj) obj->setActive(false);
    showLine();
    if (NextButtonObj) NextButtonObj->setActive(true);
}

void DialogueHandling::showLine() {
    if (Counter < 0 || Counter >= int(Text.size())) return;
    engine::Text* text = TextObj ? TextObj->getComponent<engine::Text>() : nullptr;
    if (text) text->text = Text[size_t(Counter)];
}

void DialogueHandling::NextButton() {
    if (ended_) return;
    ++Counter;
    if (Counter < int(Text.size())) {
        showLine();
        return;
    }
    end();
}

void DialogueHandling::end() {
    ended_ = true;
    if (auto* mission = killAllEnemies_EnemiesInstantiatingMission.get()) mission->setEnabled(true);
    if (FPSPlayer* player = FPSPlayer::Instance.get()) player->crosshairEnabled = true;
    engine::GameObject* parent = gameObject().parent();
    if (engine::GameObject* ui = parent ? parent->parent() : nullptr) ui->setActive(false);
    for (const auto& obj : ObjectWhichYouWantToDisable)
        if (obj) obj->setActive(true);
    TempGameManager::CutsceneOver = true;
    if (TutorialHandling* tutorial = TutorialHandling::Instance.get()) {
        if (engine::GameObject* ui = tutorial->ParentTutorialObj.get()) ui->setActive(true);
        tutorial->MoveTheJoystick = true;  // the first step
    }
}

}  // namespace game
