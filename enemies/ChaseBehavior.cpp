/*
 * Moves a soldier after its target. While there is a target, ChaseBehaviour runs at it; when sight
 * fails it stores the target's place, drops the target and on later passes runs to that place,
 * where a wait leads into a search. GoTowardsPlayer is a separate move towards PlayerBack. Both
 * rely on the EnemyAI that Init looks up and do nothing without it.
 */
#include "enemies/ChaseBehavior.h"

#include "enemies/CharacterStats.h"
#include "enemies/EnemyAI.h"
#include "enemies/PlayerSide.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshPath.h"

namespace game {

void ChaseBehavior::Init() { enAI_main = getComponent<EnemyAI>(); }

void ChaseBehavior::ChaseBehaviour() {
    EnemyAI* ai = enAI_main.get();
    CharacterStats* stats = ai ? ai->charStats.get() : nullptr;
    if (!ai || !stats) return;
    if (const CharacterStats* t = ai->target.get()) {
        stats->MoveToPosition(t->transform().position());
        stats->run = true;
    } else if (!ai->goToPos) {
        stats->MoveToPosition(ai->lastKnownPosition);
        stats->run = true;
        // Marks the order as given, so later passes do not repeat it.
        ai->goToPos = true;
    }
    if (ai->sightRaycasts()) return;

    if (const CharacterStats* t = ai->target.get()) {
        ai->lastKnownPosition = t->transform().position();
        // With the target gone, the next pass takes the last-known-position branch above.
        ai->target = nullptr;
        return;
    }
    if (engine::Vec3::distance(transform().position(), ai->lastKnownPosition) < kSearchRadius) {
        // Time counts only on passes within the radius, and stepping outside pauses the count
        // without resetting it.
        _timerTillNewBehaviour += time().deltaTime();
        if (_timerTillNewBehaviour > delayTillNewBehaviour) {
            ai->AI_State_Search();
            _timerTillNewBehaviour = 0;
        }
    }
}

void ChaseBehavior::InstantlyTurn(const engine::Vec3& destination) {
    engine::Transform& t = transform();
    const engine::Vec3 dir = destination - t.position();
    // A direction of almost no length gives no usable heading.
    if (dir.length() < kTurnTolerance) return;
    // Each call covers a share of the remaining turn, so the soldier swings round over several
    // frames.
    t.setRotation(engine::Quat::slerp(t.rotation(), engine::Quat::lookRotation(dir),
                                      kTurnRate * time().deltaTime()));
}

void ChaseBehavior::GoTowardsPlayer() {
    EnemyAI* ai = enAI_main.get();
    const engine::GameObject* back = PlayerBack.get();
    if (!ai || !back) return;
    const engine::Vec3 goal = back->transform().position();
    auto* agent = getComponent<engine::NavMeshAgent>();
    bool pathOk = false;
    if (agent) {
        // Enabled first because the path query below goes through this agent, which may have been
        // switched off.
        agent->setEnabled(true);
        engine::NavMeshPath path;
        // Any status other than Invalid is accepted.
        pathOk = agent->calculatePath(goal, path) &&
                 path.status() != engine::NavPathStatus::Invalid;
    }
    const float d = engine::Vec3::distance(transform().position(), goal);
    if (d > kBehindNear && pathOk) {
        if (CharacterStats* stats = ai->charStats.get()) {
            stats->MoveToPosition(goal);
            stats->run = true;
        }
        ai->goToPos = true;
    }
    // The soldier faces the player rig itself, not the point it walks to, and turns even when no
    // path was found.
    if (d > kBehindFace)
        if (const CharacterStats* rig = PlayerSide::rig(engine()))
            InstantlyTurn(rig->transform().position());
}

}  // namespace game
