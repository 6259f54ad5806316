/*
 * Turns a soldier's arrival in a trigger zone into a silent death, one kill count and a gain on
 * the shared mission bar. At start the bar's reset is scheduled; each arrival then adds to the
 * fill and checks it against two thresholds. The bar is looked up on every use, and without one
 * the soldier still dies and is counted.
 */
#include "enemies/EnemyCollisionBar.h"

#include "enemies/CharacterStats.h"
#include "enemies/DesignerValue.h"
#include "enemies/EnemyNames.h"
#include "enemies/MachineNames.h"
#include "enemies/ReportSoldierKill.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "missions/BarForCompletingAndOverGame.h"
#include "missions/ButtonController.h"
#include "missions/GameOverAndCompleteHandler.h"

namespace game {

namespace {

engine::Image* missionBar() {
    BarForCompletingAndOverGame* bar = BarForCompletingAndOverGame::Instance.get();
    return bar ? bar->image() : nullptr;
}

}  // namespace

void EnemyCollisionBar::reflect(engine::Reflector<EnemyCollisionBar>& r) {
    r.field("fillAmount", &EnemyCollisionBar::fillAmount)
        .method(method::kResetBar, &EnemyCollisionBar::ResetBar);
}

void EnemyCollisionBar::start() {
    zeroIfNaN(*this, {{"fillAmount", &fillAmount}});
    // Without this object no reset is scheduled, so the bar keeps whatever fill it had.
    if (!BarGameOverAndComplete) return;
    BarGameOverAndComplete->setActive(true);
    invoke(method::kResetBar, kResetDelay);
}

void EnemyCollisionBar::ResetBar() {
    if (engine::Image* bar = missionBar()) bar->fillAmount = 0;
}

void EnemyCollisionBar::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().getComponent(soldier::kHitBodyClass)) return;
    CharacterStats* stats = other.gameObject().getComponentInParent<CharacterStats>(true);
    // A soldier already dead, or counted through another of its colliders, is left alone.
    if (!stats || stats->health <= 0) return;
    engine::GameObject& soldierRoot = stats->gameObject();
    ReportSoldierKill::Options row = ReportSoldierKill::goalZone();
    // The count runs alone while health is still above zero; its step is then cleared from the
    // mask so the second run, after the death, does not count the soldier twice.
    ReportSoldierKill::runStep(ReportSoldierKill::kCount, soldierRoot, row);
    stats->NoDeadSound = true;
    stats->health = 0;
    row.steps &= ~ReportSoldierKill::steps({ReportSoldierKill::kCount});
    ReportSoldierKill::run(soldierRoot, row);

    engine::Image* bar = missionBar();
    if (!bar) return;
    // From empty with the default 0.25, the third arrival makes 0.75 and shows the button; the
    // fourth makes 1 and loses the mission.
    bar->fillAmount += fillAmount;
    if (bar->fillAmount >= kEarnButtonAt)
        if (ButtonController* hud = ButtonController::Instance.get())
            if (hud->EarnBarButtonObj) hud->EarnBarButtonObj->setActive(true);
    if (bar->fillAmount >= kFull)
        if (GameOverAndCompleteHandler* end = GameOverAndCompleteHandler::Instance.get())
            end->GameOverFunc();
}

}  // namespace game
