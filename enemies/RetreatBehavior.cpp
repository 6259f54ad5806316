/*
 * Runs a soldier's retreat as a small state machine stepped by repeated calls to RetreatAction.
 * With no action under way, a call picks a destination and sets hasAction; later calls go to
 * ExitLevel or RetreatToPosition, which wait until the soldier is within kArrived of
 * targetDestination. Reaching a point clears hasAction, so the next call picks again, while
 * exitLevel stays set once chosen. The inUse and visited flags live in the LevelManager's records,
 * so soldiers with the same manager see each other's marks.
 */
#include "enemies/RetreatBehavior.h"

#include <limits>

#include "enemies/CharacterStats.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyUI.h"
#include "enemies/LevelManager.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace game {

namespace {

// Squared lengths order the same way as lengths, so no root is needed: from the origin, (0,0,6)
// gives 36 and beats (0,0,30) with 900. Empty refs are skipped, a tie keeps the earlier entry, and
// a list with no live object gives null.
engine::GameObject* nearest(const std::vector<engine::Ref<engine::GameObject>>& list,
                            const engine::Vec3& from) {
    engine::GameObject* best = nullptr;
    float bestD = std::numeric_limits<float>::infinity();
    for (const auto& r : list)
        if (engine::GameObject* g = r.get()) {
            const float d = (g->transform().position() - from).sqrLength();
            if (d < bestD) {
                bestD = d;
                best = g;
            }
        }
    return best;
}

}  // namespace

void RetreatBehavior::Init() {
    enAI_main = getComponent<EnemyAI>();
    if (!lvlManager) lvlManager = LevelManager::GetInstance();
}

void RetreatBehavior::moveTo(const engine::Vec3& p) {
    // Stored even when there are no stats to move with, because both arrival checks measure
    // against it.
    targetDestination = p;
    if (EnemyAI* ai = enAI_main.get(); ai && ai->charStats) ai->charStats->MoveToPosition(p);
}

void RetreatBehavior::RetreatAction() {
    if (hasAction) {
        if (exitLevel)
            ExitLevel();
        else
            RetreatToPosition();
        return;
    }
    LevelManager* lm = lvlManager.get();
    if (!lm) {
        log().warning("RetreatBehavior '{0}' has no LevelManager", gameObject().name());
        hasAction = true;
        exitLevel = true;
        return;
    }
    retreatPositions.clear();
    for (const RetreatActionsBase& r : lm->retreatPositions)
        if (!r.visited && r.retreatPosition) retreatPositions.push_back(r.retreatPosition);
    const engine::Vec3 at = transform().position();
    if (retreatPositions.empty()) {
        if (engine::GameObject* exit = nearest(exitLevelPositions, at))
            moveTo(exit->transform().position());
        hasAction = true;
        exitLevel = true;
        return;
    }
    engine::GameObject* pos = nearest(retreatPositions, at);
    // Turns the chosen object back into the manager's own record, so the flags set below are
    // shared. The pointer is kept between calls, so the manager's list must not be resized during
    // a retreat.
    currentRetreatPosition = lm->ReturnRetreatPosition(pos);
    // hasAction is still false here, so the next call chooses afresh.
    if (!currentRetreatPosition) return;
    hasAction = true;
    if (currentRetreatPosition->inUse) return;
    currentRetreatPosition->inUse = true;
    moveTo(pos->transform().position());
}

void RetreatBehavior::ExitLevel() {
    if ((transform().position() - targetDestination).length() > kArrived) return;
    // The overlay hangs under the canvas, not under the soldier, so switching off the soldier
    // alone would leave it showing.
    if (EnemyUI* ui = getComponent<EnemyUI>(); ui && ui->enUI) ui->enUI->setActive(false);
    gameObject().setActive(false);
    log().info(kExitMessage);
}

void RetreatBehavior::RetreatToPosition() {
    RetreatActionsBase* rec = currentRetreatPosition;
    if (!rec || (transform().position() - targetDestination).length() > kArrived) return;
    rec->visited = true;
    EnemyAI* me = enAI_main.get();
    if (rec->reinforcements.empty()) {
        AlertEveryoneInsideRange(kAlertRange);
    } else {
        for (const auto& r : rec->reinforcements) {
            EnemyAI* ally = r.get();
            // Only patrolling allies answer; one in another state keeps its state, target and
            // alert level.
            if (!ally || ally->aiStates != EnemyAI::AIstates::patrol) continue;
            ally->AI_State_HasTarget();
            if (me) ally->target = me->target;
            if (ally->charStats) ally->charStats->alertLevel = kReinforcementAlert;
        }
    }
    if (me) me->AI_State_HasTarget();
    // With visited set above, the next choice leaves this point out.
    hasAction = false;
}

}  // namespace game
