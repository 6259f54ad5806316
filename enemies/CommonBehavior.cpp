/*
 * Steps a soldier along its waypoints. Each PatrolBehaviour call either sends it towards the
 * current waypoint or, once it is within stopping distance, hands that waypoint to CheckWaypoint
 * for waiting, turning and routines. When the wait is over, WaitTimerForEachWP picks the next
 * index and clears goToPos, so the following call gives a new move order. Init must run first,
 * since without enAI_main the patrol does nothing.
 */
#include "enemies/CommonBehavior.h"

#include "enemies/CharacterStats.h"
#include "enemies/EnemyAI.h"
#include "enemies/SoldierBody.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {

void CommonBehavior::Init() {
    enAI_main = getComponent<EnemyAI>();
}

void CommonBehavior::PatrolBehaviour() {
    EnemyAI* ai = enAI_main.get();
    if (waypoints.empty() || !ai) return;
    if (indexWaypoint < 0 || indexWaypoint >= int(waypoints.size())) {
        log().warning("CommonBehavior on {0}: waypoint {1} is not on the route; back to 0",
                      gameObject().name(), indexWaypoint);
        indexWaypoint = 0;
    }
    const WaypointsBase& wp = waypoints[size_t(indexWaypoint)];
    CharacterStats* stats = ai->charStats.get();
    const engine::GameObject* dest = wp.targetDestination.get();
    if (!dest && !unreachedLogged_) {
        log().warning(
            "CommonBehavior on {0}: waypoint {1} has no destination and is never "
            "reached",
            gameObject().name(), indexWaypoint);
        unreachedLogged_ = true;
    }
    // goToPos marks that this waypoint's move order has been given, so it is issued once; arrival
    // is tested from the next call on.
    if (!ai->goToPos) {
        if (dest && stats) stats->MoveToPosition(dest->transform().position());
        ai->goToPos = true;
        return;
    }
    if (!dest) return;
    const float reach =
        SoldierBody::stopDistance(stats ? stats->plControl.get() : nullptr, unitFields_);
    if (engine::Vec3::distance(transform().position(), dest->transform().position()) < reach)
        CheckWaypoint(wp, 0);
}

void CommonBehavior::CheckWaypoint(const WaypointsBase& wp, int listCase) {
    // Copies the waypoint's flags on arrival, since they are cleared below as each task finishes;
    // without _initCheck the routines would run again on every call spent waiting.
    if (!_initCheck) {
        _lookAtTarget = wp.lookTowards;
        _overrideAnimation = wp.overrideAnimation;
        _initCheck = true;
    }
    // This may already move the index on, but wp still refers to the waypoint reached, so its
    // routines run in this same call.
    if (listCase == 0 && !wp.stopList) WaitTimerForEachWP(wp, waypoints);

    EnemyAI* ai = enAI_main.get();
    CharacterStats* stats = ai ? ai->charStats.get() : nullptr;
    if (_lookAtTarget) {
        if (stats) stats->StopMoving();
        if (const engine::GameObject* look = wp.targetToLookTo.get()) {
            engine::Transform& t = transform();
            engine::Vec3 dir = look->transform().position() - t.position();
            dir.y = 0;
            engine::Vec3 fwd = t.forward();
            fwd.y = 0;
            // With the height removed, a target straight above or below leaves no direction to
            // turn to, and the turn counts as finished.
            if (dir.sqrLength() > 1e-10f && engine::Vec3::angle(fwd, dir) > kTurnTolerance) {
                targetRot = engine::Quat::lookRotation(dir);
                // A look speed of 0 becomes 2: a step of 0.02 s then covers 0.04 of the remaining
                // turn, so it slows as it nears the target.
                const float speed =
                    wp.speedToLook < kMinLookSpeed ? kDefaultLookSpeed : wp.speedToLook;
                t.setLocalRotation(
                    engine::Quat::slerp(t.localRotation(), targetRot, speed * time().deltaTime()));
            } else {
                _lookAtTarget = false;
            }
        }
    }
    if (_overrideAnimation) {
        if (stats)
            for (const std::string& name : wp.animationRoutines)
                stats->CallFunctionWithString(name, 0);
        _overrideAnimation = false;
    }
}

void CommonBehavior::WaitTimerForEachWP(const WaypointsBase& wp,
                                        const std::vector<WaypointsBase>& listOfWp) {
    const int count = int(listOfWp.size());
    // A lone waypoint has no successor, and count - 2 below needs at least two.
    if (count < 2) return;
    _waitTime += time().deltaTime();
    if (_waitTime <= wp.waitTime) return;

    // With three waypoints a circular route runs 0, 1, 2, 0 and the other 0, 1, 2, 1, 0, 1; each
    // end steps straight to its neighbour, so it is not waited at twice.
    if (circularList) {
        indexWaypoint = indexWaypoint + 1 < count ? indexWaypoint + 1 : 0;
    } else if (descendingList) {
        if (indexWaypoint <= 0) {
            descendingList = false;
            indexWaypoint = 1;
        } else {
            --indexWaypoint;
        }
    } else if (indexWaypoint >= count - 1) {
        descendingList = true;
        indexWaypoint = count - 2;
    } else {
        ++indexWaypoint;
    }
    _initCheck = false;
    if (EnemyAI* ai = enAI_main.get()) ai->goToPos = false;
    _waitTime = 0;
}

void CommonBehavior::DecreaseAlertLevels() {
    EnemyAI* ai = enAI_main.get();
    CharacterStats* stats = ai ? ai->charStats.get() : nullptr;
    if (!stats) return;
    if (stats->alertLevel > 0) {
        ai->alertTimer += time().deltaTime() * ai->alertMultiplier;
        // With an increment of 5 the timer must pass 10 to take one level off, then it starts
        // again from 0.
        if (ai->alertTimer > kAlertTimerScale * float(ai->alertTimerIncrement)) {
            --stats->alertLevel;
            ai->alertTimer = 0;
        }
    }
    if (stats->alertLevel == 0 && ai->aiStates != EnemyAI::AIstates::patrol) ai->AI_State_Normal();
}

}  // namespace game
