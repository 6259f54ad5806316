/*
 * Turns an alerted soldier towards its point of interest while a separate timer hands it to
 * another AI state; a second routine walks it to one chosen extra waypoint. Init must run first,
 * since both routines return at once while enAI_main is empty. The turning stops once lookAtPOI is
 * set, but the timer runs on and repeats.
 */
#include "enemies/AlertBehaviorMain.h"

#include "enemies/CharacterStats.h"
#include "enemies/CommonBehavior.h"
#include "enemies/EnemyAI.h"
#include "enemies/UnitControl.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void AlertBehaviorMain::Init() {
    enAI_main = getComponent<EnemyAI>();
}

void AlertBehaviorMain::AlertBehaviourMain() {
    EnemyAI* ai = enAI_main.get();
    if (!ai) return;
    engine::Vec3 to = ai->pointOfInterest - transform().position();
    to.y = 0;
    if (!lookAtPOI && to.sqrLength() > 0) {
        targetRot = engine::Quat::lookRotation(to);
        engine::Vec3 fwd = transform().forward();
        fwd.y = 0;
        if (engine::Vec3::angle(fwd, to) > kFacedAngle)
            transform().setRotation(engine::Quat::slerp(transform().rotation(), targetRot,
                                                        kTurnRate * time().deltaTime()));
        else
            lookAtPOI = true;
    }
    _timerTillNewBehaviour += time().deltaTime();
    if (_timerTillNewBehaviour > delayTillNewBehaviour) {
        if (!alertLogic.empty()) ai->ChangeAIBehaviour(alertLogic.front(), 0);
        _timerTillNewBehaviour = 0;
    }
}

void AlertBehaviorMain::OnAlertExtraBehaviours() {
    EnemyAI* ai = enAI_main.get();
    if (!ai || indexBehaviour < 0 || size_t(indexBehaviour) >= onAlertExtraBehaviours.size())
        return;
    const WaypointsBase& wp = onAlertExtraBehaviours[size_t(indexBehaviour)];
    engine::GameObject* dest = wp.targetDestination.get();
    if (!dest) return;
    // goToPos holds the walk to a single order: while it is set, a change of indexBehaviour sends
    // no new MoveToPosition, so it has to be lowered before the next destination.
    if (!ai->goToPos) {
        if (ai->charStats) ai->charStats->MoveToPosition(dest->transform().position());
        ai->goToPos = true;
    }
    const auto* uc = getComponent<UnitControl>();
    const float stop = uc ? uc->stopDistance : 1;
    if ((transform().position() - dest->transform().position()).length() < stop)
        if (CommonBehavior* cb = ai->commonBehaviors.get()) cb->CheckWaypoint(wp, 1);
}

}  // namespace game
