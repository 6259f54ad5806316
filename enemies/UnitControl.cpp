/*
 * Runs a soldier's movement and animation one tick at a time. Init has to come first, as it finds
 * the components that Tick works on; without an agent or stats, or with the soldier dead or
 * unconscious, a tick does nothing. Tick gathers what it needs into one Step and hands it through
 * movement, speed, aiming, forward motion and stance. An order is a destination plus
 * moveToPosition, which the movement step clears on arrival.
 */
#include "enemies/UnitControl.h"

#include <algorithm>
#include <cmath>

#include "enemies/CharacterStats.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"
#include "enemies/EnemySightSphere.h"
#include "enemies/IKHandler.h"
#include "enemies/PlayerSide.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "engine/nav/NavMeshAgent.h"

namespace game {

void UnitControl::reflect(engine::Reflector<UnitControl>& r) {
    using C = UnitControl;
    r.method(method::kInit, &C::Init)
        .method(method::kTick, &C::Tick)
        .field("stopDistance", &C::stopDistance)
        .field("moveToPosition", &C::moveToPosition)
        .field("destPosition", &C::destPosition)
        .field("run", &C::run)
        .field("stance", &C::stance);
}

void UnitControl::Init() {
    anim = getComponent<engine::Animator>();
    SetupAnimator();
    agent = getComponent<engine::NavMeshAgent>();
    charStats = getComponent<CharacterStats>();
    ikHandler_ = getComponent<AI::IKHandler>();
    if (engine::NavMeshAgent* a = agent.get()) {
        // The agent aims to stop a little inside the distance at which move ends the order, 0.9
        // against 1 by default. If it halted further out, the order would never finish.
        a->stoppingDistance = stopDistance - kStopMargin;
        a->updateRotation = true;
        a->angularSpeed = kAngularSpeed;
        a->autoBraking = false;
    }
    if (EnemySightSphere* sight = gameObject().getComponentInChildren<EnemySightSphere>(true))
        sight->gameObject().setLayer(soldier::kSightLayer);
}

void UnitControl::SetupAnimator() {
    engine::Animator* root = anim.get();
    if (!root) return;
    for (engine::Animator* a : gameObject().getComponentsInChildren<engine::Animator>(true)) {
        // The search also returns the root's own animator, which has to be passed over or it would
        // be the one destroyed.
        if (a == root) continue;
        root->setAvatar(a->avatar());
        engine().destroy(*a);
        return;
    }
}

void UnitControl::Tick() {
    CharacterStats* s = charStats.get();
    engine::NavMeshAgent* a = agent.get();
    if (!a || !s || s->dead || s->unconsious) return;
    // Copied before move, which may clear the stats' flag on arrival; the rest of that tick still
    // uses the running value and the change shows on the next one.
    run = s->run;
    // Nothing in a tick adds or removes parts, turns the body or moves the clock: the parts,
    // the body and the step are read once for all of it.
    const Step step{
        *a, *s, gameObject().transform(), anim.get(), s->enAI.get(), time().deltaTime()};
    move(step);
    HandleSpeed(step);
    HandleAiming(step);
    HandleAnimation(step);
    HandleStates(step);
}

void UnitControl::move(const Step& step) {
    engine::NavMeshAgent& a = step.agent;
    const bool onMesh = a.isOnNavMesh();
    if (!moveToPosition) {
        if (onMesh) a.isStopped = true;
        a.updateRotation = false;
        return;
    }
    if (onMesh) {
        a.isStopped = false;
        a.updateRotation = true;
        // A path is planned only when the destination changes, not every step.
        if (!planned_ || plannedTo_ != destPosition || !a.hasPath()) {
            // Keeps the result, so a destination the agent refused is tried again on the next
            // tick.
            planned_ = a.setDestination(destPosition);
            plannedTo_ = destPosition;
        }
    }
    // Checked off the mesh too, so an order can end there. Forgetting the plan makes a later order
    // to the same place plan its path anew.
    if (engine::Vec3::distance(step.body.position(), destPosition) < stopDistance) {
        moveToPosition = false;
        planned_ = false;
        step.stats.run = false;
    }
}

void UnitControl::HandleSpeed(const Step& step) {
    engine::NavMeshAgent& a = step.agent;
    if (!run) {
        // This is the component's own crouch setting, not the stats' flag that HandleStates reads.
        a.speed = crouch ? crouchSpeed : walkSpeed;
        return;
    }
    if (!step.ai || !step.ai->PlayerSoldier) {
        a.speed = runSpeed;
        return;
    }
    const CharacterStats* player = PlayerSide::rig(engine());
    if (!player) return;  // no rig to keep up with: the speed stays as it is
    const float d =
        engine::Vec3::distance(step.body.position(), player->gameObject().transform().position());
    // With the default runSpeed of 2, a friendly soldier 10 or more away from the player runs at
    // 4, a nearer one at 2.
    a.speed = d >= kFriendlyCatchUpDistance ? runSpeed * 2 : runSpeed;
}

void UnitControl::HandleAiming(const Step& step) {
    engine::Animator* an = step.anim;
    if (!an) return;
    CharacterStats& s = step.stats;
    an->setBool(aimParam_, s.aim);
    if (s.shooting) {
        an->setTrigger(shootParam_);
        // Cleared once passed on, so one shot fires the trigger once. Without an animator the flag
        // stays set, since the method has already returned.
        s.shooting = false;
    }
}

void UnitControl::HandleAnimation(const Step& step) {
    engine::Animator* an = step.anim;
    if (!an) return;
    const float forward = forwardOf(step.body, step.agent.desiredVelocity(), run);
    an->setFloat(forwardParam_, forward, kForwardDamping, step.deltaTime);
}

float UnitControl::forwardOf(const engine::Transform& body, const engine::Vec3& velocity,
                             bool run) {
    // A still agent (most soldiers, most ticks) has no direction in any frame: the turned
    // zero would normalise to zero, so the inverse turn is left out.
    const engine::Vec3 local = velocity == engine::Vec3::zero()
                                   ? engine::Vec3::zero()
                                   : body.inverseTransformDirection(velocity).normalized();
    // Straight ahead gives 1 running and 0.5 walking; straight back gives -1 running but 0
    // walking, as only the walk is clamped.
    return run ? local.z : engine::mathf::clamp(local.z, 0.0f, kWalkForwardLimit);
}

void UnitControl::HandleStates(const Step& step) {
    const CharacterStats& s = step.stats;
    // Running wins over crouching. The look weights go back to their defaults only when the
    // soldier does neither.
    if (run) {
        targetStance = minStance;
    } else if (s.crouch) {
        targetStance = maxStance;
    } else {
        if (AI::IKHandler* ik = ikHandler_.get()) ik->DefaultValues();
        targetStance = minStance;
    }
    // Covers a share of the remaining gap: a 0.02 s step takes 0.06 of it, so from 0.1 towards 0.9
    // the stance moves to 0.148.
    stance = engine::mathf::lerp(stance, targetStance, kStanceRate * step.deltaTime);
    engine::Animator* an = step.anim;
    if (!an) return;
    an->setFloat(stanceParam_, stance);
    an->setBool(alertParam_, (step.ai && step.ai->PlayerSoldier) || s.alert);
}

}  // namespace game
