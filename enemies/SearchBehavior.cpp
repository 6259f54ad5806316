/*
 * Steps two searches, a little on each call, with deltaTime added to a timer they share.
 * SearchBehaviour chooses between hiding spots and random points and keeps to the choice until
 * decideBehavior is cleared. SearchTargetLocationOrBody is a separate sequence driven by
 * searchPhase: look, walk there, wait, return to normal. Since both use _timerTillNewBehaviour, a
 * step that starts a new wait has to zero it first. Init must run before either, as movement goes
 * through enAI_main.
 */
#include "enemies/SearchBehavior.h"

#include "enemies/CharacterStats.h"
#include "enemies/EnemyAI.h"
#include "enemies/HidingSpot.h"
#include "enemies/POI_Unconsious.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Random.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

void SearchBehavior::Init() {
    enAI_main = getComponent<EnemyAI>();
}

void SearchBehavior::moveTo(const engine::Vec3& p) {
    if (EnemyAI* ai = enAI_main.get(); ai && ai->charStats) ai->charStats->MoveToPosition(p);
}

bool SearchBehavior::near(const engine::Vec3& p) const {
    return (transform().position() - p).length() < kArrived;
}

void SearchBehavior::SearchBehaviour() {
    if (!decideBehavior) {
        // The draw is 0 to 10, so with the threshold of 5 the values 0 to 4, 5 of 11, choose
        // points and the other 6 choose hiding spots.
        searchAtPositions = random().range(0, 11) < decideBehaviorThreshold;
        searchHidingSpots = !searchAtPositions;
        decideBehavior = true;
    }
    if (searchHidingSpots)
        hidingSpotStep();
    else
        positionStep();
}

void SearchBehavior::hidingSpotStep() {
    if (!targetHidingSpot) {
        possibleHidingPlaces.clear();
        // Without a physics world the list stays empty and the search falls back to points.
        if (auto* world = engine().system<engine::PhysicsWorld>())
            for (engine::Collider* c : world->overlapSphere(transform().position(), kSpotRange))
                if (c->gameObject().getComponent<HidingSpot>())
                    possibleHidingPlaces.emplace_back(&c->gameObject());
        if (possibleHidingPlaces.empty()) {
            // decideBehavior stays true, so the next call goes straight to positionStep without a
            // new draw.
            searchHidingSpots = false;
            searchAtPositions = true;
            return;
        }
        // The upper bound is excluded, so the index ends at size - 1; the list is known not to be
        // empty here.
        targetHidingSpot =
            possibleHidingPlaces[size_t(random().range(0, int(possibleHidingPlaces.size())))];
        _timerTillNewBehaviour = 0;
        moveTo(targetHidingSpot->transform().position());
        return;
    }
    if (!near(targetHidingSpot->transform().position())) return;
    // Time counts only while the soldier is near the spot, so the walk there is not part of the
    // wait.
    _timerTillNewBehaviour += time().deltaTime();
    if (_timerTillNewBehaviour > delayTillNewBehaviour) {
        targetHidingSpot = nullptr;
        decideBehavior = false;
    }
}

void SearchBehavior::CreatePositions() {
    positionsAroundUnit.clear();
    const auto* nav = engine().system<engine::NavWorld>();
    const int n = random().range(kMinPoints, kMaxPoints);
    const engine::Vec3 at = transform().position();
    for (int i = 0; i < n; ++i) {
        // Each axis gets a whole offset from -10 to 9, so the points fill a square, not a circle,
        // and a corner lies about 14 m away. The height is the soldier's own until the mesh
        // corrects it.
        const engine::Vec3 p = at + engine::Vec3{float(random().range(kOffsetMin, kOffsetMax)), 0,
                                                 float(random().range(kOffsetMin, kOffsetMax))};
        if (!nav) {
            positionsAroundUnit.push_back(p);
        } else if (auto hit = nav->samplePosition(p, kOnMesh)) {
            positionsAroundUnit.push_back(hit->position);
        }
    }
    indexSearchPositions = 0;
    createSearchPositions = true;
}

void SearchBehavior::positionStep() {
    if (!createSearchPositions) {
        CreatePositions();
        if (positionsAroundUnit.empty()) return;
        moveTo(positionsAroundUnit[0]);
        _timerTillNewBehaviour = 0;
        return;
    }
    // CreatePositions sets its flag even when it found no point; clearing it here makes the next
    // call try again.
    if (positionsAroundUnit.empty()) {
        createSearchPositions = false;
        return;
    }
    const engine::Vec3 goal = positionsAroundUnit[size_t(indexSearchPositions)];
    if (!near(goal)) return;
    // The timer is 0 on first reaching a point, so this is normally drawn once per point. A draw
    // of 5 to 10, 6 of 11, asks for a new choice on the next call; the points and the index are
    // kept in case points are chosen again.
    if (_timerTillNewBehaviour == 0 && random().range(0, 11) >= 5) decideBehavior = false;
    _timerTillNewBehaviour += time().deltaTime();
    if (_timerTillNewBehaviour <= delayTillNewBehaviour) return;
    _timerTillNewBehaviour = 0;
    // Wraps round to the first point: with 4 points, index 3 is followed by 0. This keeps the
    // index valid for the read above.
    indexSearchPositions = (indexSearchPositions + 1) % int(positionsAroundUnit.size());
    moveTo(positionsAroundUnit[size_t(indexSearchPositions)]);
}

void SearchBehavior::SearchTargetLocationOrBody() {
    EnemyAI* ai = enAI_main.get();
    if (!ai) return;
    // Read again on every call, so the goal follows a body that is moved. Without a body,
    // targetLocation stays as it was set.
    if (CharacterStats* body = curBody.get())
        if (auto* poi = body->enableOnUnconsious.get())
            targetLocation = poi->transform().position();
    const float dt = time().deltaTime();
    switch (searchPhase) {
        case 0:
            if (ai->charStats) ai->charStats->StopMoving();
            ai->LookAtTarget(targetLocation);
            _timerTillNewBehaviour += dt;
            if (_timerTillNewBehaviour > delayTillNewBehaviour) {
                _timerTillNewBehaviour = 0;
                searchPhase = 1;
            }
            break;
        case 1:
            moveTo(targetLocation);
            if (!near(targetLocation)) break;
            _timerTillNewBehaviour += dt;
            if (_timerTillNewBehaviour > delayTillNewBehaviour) {
                _timerTillNewBehaviour = 0;
                // Letting go of the body freezes targetLocation at its last value.
                curBody = nullptr;
                if (ai->charStats) ai->charStats->StopMoving();
                searchPhase = 2;
            }
            break;
        default:
            _timerTillNewBehaviour += dt;
            // Waits 3 longer than the other phases, 6 with the default delay, then resets the
            // phase so the next search starts with the look.
            if (_timerTillNewBehaviour > delayTillNewBehaviour + 3) {
                _timerTillNewBehaviour = 0;
                searchPhase = 0;
                ai->AI_State_Normal();
            }
    }
}

}  // namespace game
