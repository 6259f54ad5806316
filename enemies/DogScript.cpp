/*
 * Drives the dog as a small state machine run once a frame: update() checks the agent, the player
 * rig and the player's health, plans a path to Target, and then takes an attack step or a follow
 * step. In attack the dog runs until it arrives and bites; the bite starts a chain of delayed
 * calls by name, AttackFunc() and then KillEnemy(), which ends the attack. The OnlyOnce flags keep
 * steps that are reached every frame from firing again. The way back leads through PlayerBack,
 * which followStep() swaps for Player once a complete path exists.
 */
#include "enemies/DogScript.h"

#include <cmath>

#include "combat/FPSPlayer.h"
#include "enemies/CharacterStats.h"
#include "enemies/CompanionNames.h"
#include "enemies/DogSigth.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"
#include "enemies/PlayerSide.h"
#include "enemies/ReportSoldierKill.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Quat.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/ParticleSystem.h"

namespace game {

engine::ClassWide<engine::Ref<DogScript>> DogScript::Instance;

namespace {

engine::Animator* animatorOf(engine::GameObject& target, EnemyAI* ai) {
    if (ai)
        if (engine::Animator* a = ai->animator()) return a;
    return target.getComponentInChildren<engine::Animator>();
}

void capsuleOn(engine::GameObject* obj, bool on) {
    if (!obj) return;
    if (auto* c = obj->getComponent<engine::CapsuleCollider>()) c->setEnabled(on);
}

}  // namespace

void DogScript::reflect(engine::Reflector<DogScript>& r) {
    using D = DogScript;
    // invoke() calls these methods by name, so each name constant passed to it must be registered
    // here.
    r.method(kRunToIdleName, &D::RunToIdle)
        .method(kBloodEffectFuncName, &D::BloodEffectFunc)
        .method(kAttackFuncName, &D::AttackFunc)
        .method(kKillEnemyName, &D::KillEnemy)
        .method(kDisableObjName, &D::DisableObj)
        .field("AttackMode", &D::AttackMode)
        .field("TargetToPlayer", &D::TargetToPlayer)
        .field("distance", &D::distance);
}

void DogScript::awake() {
    Instance = this;
    Target = Player;
    agent = gameObject().getComponent<engine::NavMeshAgent>();
    anim_ = gameObject().getComponent<engine::Animation>();
    capsule_ = gameObject().getComponent<engine::CapsuleCollider>();
    stats_ = gameObject().getComponent<CharacterStats>();
    if (engine::NavMeshAgent* a = agent.get()) {
        // The agent stays off until the first update(), so start() can detach the dog before it
        // begins to navigate.
        a->setEnabled(false);
        DefaultStoppingDistance = a->stoppingDistance;
    }
    DefaultSpeed = kSpeed;
}

void DogScript::start() {
    navMeshPath.clear();
    // It runs in world space, not with whatever it was placed under.
    gameObject().setParent(nullptr);
}

// ------------------------------------------------------------------ every frame

void DogScript::update() {
    engine::NavMeshAgent* a = agent.get();
    if (!a) {
        if (!noAgentLogged_)
            log().warning("DogScript: {0} has no navigation agent", gameObject().name());
        noAgentLogged_ = true;
        return;
    }
    a->setEnabled(true);
    const FPSPlayer* player = FPSPlayer::Instance.get();
    if (!player) {
        // Without the player rig there is no one to follow or to die with: it stands.
        if (!noPlayerLogged_) log().warning("DogScript: no player rig, the dog stands");
        noPlayerLogged_ = true;
        a->isStopped = true;
        return;
    }
    // Checked before any goal is set, so a dead player's dog gets no new path or attack step.
    if (player->hitPoints <= 0) {
        die();
        return;
    }
    engine::GameObject* target = Target.get();
    if (target) {
        setGoal(target->transform().position());
        const bool soldier = aiOf(*target) != nullptr;
        a->speed = soldier ? DefaultSpeed * kAttackSpeedFactor : DefaultSpeed;
        if (engine::CapsuleCollider* c = capsule_.get()) c->setEnabled(soldier);
    }
    if (AttackMode)
        attackStep(target);
    else
        followStep();
}

void DogScript::die() {
    // A dead dog goes nowhere: the agent holds where it is.
    if (engine::NavMeshAgent* a = agent.get()) a->isStopped = true;
    if (!OnlyOnceDieAnimation) return;
    // update() comes here every frame after the player's death; the flag lets the clip and the
    // delayed clean-up start once.
    OnlyOnceDieAnimation = false;
    if (engine::Animation* an = anim_.get()) an->play(companion::kDeath);
    invoke(kDisableObjName, clipLength(companion::kDeath));
}

void DogScript::attackStep(engine::GameObject* target) {
    engine::NavMeshAgent& a = *agent;
    a.isStopped = false;
    // Set during the attack so that the way back skips the distance bands until followStep() finds
    // the dog arrived.
    TargetToPlayer = true;
    if (!target) {
        giveUp();
        return;
    }
    if (pathComplete()) {
        bite(*target);
        return;
    }
    a.stoppingDistance = kBiteReach;
    if (ReturnDistance() < kBarkDistance) {
        if (OnlyOnceSound) PlayerSide::sound(engine(), companion::kBarkSound);
        OnlyOnceSound = false;
        if (EnemyAI* ai = aiOf(*target)) ai->target = stats_.get();
    }
    // Re-armed while running, so the next arrival starts the bite and its kill chain.
    OnlyOnceAttackFunc = true;
    crossFade(companion::kRun);
}

// Runs on every frame the dog stands at its target; the flags separate what happens once from what
// is held, such as the alert state and DogAttacking.
void DogScript::bite(engine::GameObject& target) {
    EnemyAI* ai = aiOf(target);
    if (ai) {
        // The soldier gives up its hit boxes for the low after-death capsules.
        for (const auto& obj : ai->AfterDeadCollider)
            capsuleOn(obj.get(), true);
        capsuleOn(ai->Head.get(), false);
        capsuleOn(&target, false);
        ai->aiStates = EnemyAI::AIstates::alert;
    }
    if (auto* stats = target.getComponent<CharacterStats>()) stats->DogAttacking = true;
    if (OnlyOnceAttackFunc) {
        crossFade(companion::kAttack);
        engine::Vec3 to = target.transform().position() - transform().position();
        // Flattened so that a target higher or lower does not tilt the dog; this turn is made at
        // once, not eased as in InstantlyTurn().
        to.y = 0;
        if (to.length() > kNoTurn) transform().setRotation(engine::Quat::lookRotation(to));
        playBlood();
    }
    if (OnlyOnceSound2) {
        playBlood();
        PlayerSide::sound(engine(), companion::kBiteSound);
        OnlyOnceSound2 = false;
        invoke(kBloodEffectFuncName, kBloodRepeat);
    }
    if (engine::Animator* an = animatorOf(target, ai)) an->play(soldier::kDogBite);
    engine::Animation* clips = anim_.get();
    // The chain starts only when the attack clip really plays: AttackFunc() after one clip length,
    // KillEnemy() after a second. Clearing the flag keeps later frames of the bite from scheduling
    // it again.
    if (OnlyOnceAttackFunc && clips && clips->isPlaying(companion::kAttack)) {
        playBlood();
        invoke(kAttackFuncName, clipLength(companion::kAttack));
        OnlyOnceAttackFunc = false;
    }
}

void DogScript::giveUp() {
    AttackMode = false;
    Target = PlayerBack;
}

void DogScript::followStep() {
    engine::NavMeshAgent& a = *agent;
    if (!CalculateNewPath()) {
        a.isStopped = true;
        return;
    }
    // PlayerBack is the goal only until a complete path to it is found; from the next frame on
    // update() plans to Player.
    if (Target.get() && Target.get() == PlayerBack.get()) Target = Player;
    followClips();
    if (pathComplete()) {
        TargetToPlayer = false;
        return;
    }
    const FPSPlayer* player = FPSPlayer::Instance.get();
    distance = engine::Vec3::distance(transform().position(), player->transform().position());
    if (TargetToPlayer) {
        RunToIdleFirstTime = true;
        return;
    }
    // Between the bands, above 3 up to 5 m and from 8 to below 10 m, nothing changes: at 4 m a
    // running dog runs on and a standing one stays. The gaps keep it from switching to and fro at
    // one limit.
    if (distance >= kRunFrom) {
        a.isStopped = false;
        RunToIdleFirstTime = true;
    } else if (distance > kTrotFrom && distance < kTrotTo) {
        a.isStopped = false;
        RunToIdleFirstTime = true;
        InstantlyTurn(a.destination());
    } else if (distance <= kStandNear) {
        a.isStopped = true;
    }
}

// Moving sets both flags. On the first slow frame RunToIdle() is scheduled and RunToIdleFirstTime2
// cleared, so it is scheduled once; 0.5 s later RunToIdle() clears RunToIdleFirstTime and the idle
// clip takes over.
void DogScript::followClips() {
    const engine::NavMeshAgent& a = *agent;
    if (a.velocity().length() > kMovingSpeed) {
        crossFade(companion::kRun);
        RunToIdleFirstTime = RunToIdleFirstTime2 = true;
    } else if (!RunToIdleFirstTime) {
        crossFade(companion::kIdle);
    } else if (RunToIdleFirstTime2) {
        invoke(kRunToIdleName, kRunOut);
        RunToIdleFirstTime2 = false;
    }
}

// ------------------------------------------------------------------ queries and turning

EnemyAI* DogScript::aiOf(engine::GameObject& target) {
    // Looked up again only when the goal changes hands, not every frame.
    if (aiFor_.get() != &target) {
        aiFor_ = &target;
        ai_ = target.getComponent<EnemyAI>();
    }
    return ai_.get();
}

void DogScript::setGoal(const engine::Vec3& point) {
    engine::NavMeshAgent& a = *agent;
    // A new plan every frame would never let the agent brake at its stopping distance: the
    // goal is set again only once it has moved.
    if (a.hasPath() && engine::Vec3::distance(point, goal_) < kReplanDistance) return;
    // Stored only with a new plan, so slow movement adds up: steps of 0.04 m reach 0.12 m at the
    // third and bring a replan.
    goal_ = point;
    a.setDestination(point);
}

float DogScript::ReturnDistance() const {
    const engine::GameObject* t = Target.get();
    return t ? engine::Vec3::distance(transform().position(), t->transform().position()) : 0;
}

bool DogScript::CalculateNewPath() {
    const engine::NavMeshAgent* a = agent.get();
    const engine::GameObject* t = Target.get();
    if (!a || !t) return false;
    // Only tests whether Target can be reached; the agent moves on the path from setGoal(), not on
    // this one.
    a->calculatePath(t->transform().position(), navMeshPath);
    return navMeshPath.status() == engine::NavPathStatus::Complete;
}

bool DogScript::pathComplete() {
    const engine::NavMeshAgent* a = agent.get();
    if (!a) return false;
    // On the mesh: the transform stands the base offset above or below it.
    const engine::Vec3 onMesh = transform().position() - engine::Vec3::up() * a->baseOffset;
    const float r = engine::Vec3::distance(a->destination(), onMesh);
    // Inside the stopping distance a dog still moving along its path has not arrived; it must have
    // no path left or have come to a full stop.
    if (r <= a->stoppingDistance && (!a->hasPath() || a->velocity().length() == 0)) return true;
    if (r <= kTurnNear)
        if (const engine::GameObject* t = Target.get()) InstantlyTurn(t->transform().position());
    return false;
}

void DogScript::InstantlyTurn(const engine::Vec3& point) {
    const engine::Vec3 to = point - transform().position();
    if (to.length() < kNoTurn) return;
    const engine::Quat look = engine::Quat::lookRotation(to);
    // A fraction of the remaining angle each frame: at rate 5 and 0.02 s a frame it closes a
    // tenth, so the turn slows as it nears the direction.
    transform().setRotation(
        engine::Quat::slerp(transform().rotation(), look, time().deltaTime() * turnRate()));
}

float DogScript::turnRate() {
    if (std::isfinite(AgentrotSpeed)) return AgentrotSpeed;
    if (!nanLogged_) log().warning("DogScript: {0} turn rate is not a number", gameObject().name());
    nanLogged_ = true;
    // A fraction of 0 leaves the rotation as it is, where a NaN would spread into it.
    return 0;
}

// ------------------------------------------------------------------ the bite and the kill

void DogScript::AttackFunc() {
    if (engine::Animation* an = anim_.get())
        an->playQueued(companion::kAttack, engine::QueueMode::PlayNow);
    invoke(kKillEnemyName, clipLength(companion::kAttack));
}

void DogScript::KillEnemy() {
    engine::GameObject* target = Target.get();
    if (!target) return;
    CharacterStats* stats = target->getComponent<CharacterStats>();
    // A soldier already dead (killed by another hand during the bite) is not killed and
    // counted again: the dog only comes back.
    if (!stats || stats->health > 0) {
        using Kill = ReportSoldierKill;
        const Kill::Options row = Kill::dogBite();
        Kill::runStep(Kill::kObjectiveHit, *target, row);
        if (DogSigth* sight = DogSigth::Instance.get()) {
            sight->DogTarget = nullptr;
            if (DogSigth::trackingTargets->empty()) sight->showButton(false);
        }
        // Undoes the 1.5 m that attackStep() set for the bite.
        if (engine::NavMeshAgent* a = agent.get()) a->stoppingDistance = DefaultStoppingDistance;
        EnemyAI* ai = target->getComponent<EnemyAI>();
        if (engine::Animator* an = animatorOf(*target, ai)) an->setBool(soldier::kDead, true);
        for (int step : {Kill::kCount, Kill::kShowPickup, Kill::kLeaveManager, Kill::kDeath})
            Kill::runStep(step, *target, row);
        Kill::runStep(Kill::kLeaveDog, *target, row);
        // Sends a repeated KillEnemy() on this soldier to the branch below, so it is counted once.
        if (stats) stats->health = 0;
    } else if (DogSigth* sight = DogSigth::Instance.get(); sight && sight->DogTarget == Target) {
        sight->DogTarget = nullptr;
    }
    AttackMode = false;
    OnlyOnceSound = OnlyOnceSound2 = true;
    Target = PlayerBack;
}

void DogScript::BloodEffectFunc() {
    playBlood();
}

void DogScript::DisableObj() {
    // The object and its agent stay, so die() still runs each frame; it and the helpers test the
    // references these removals leave empty.
    if (engine::Animation* an = anim_.get()) engine().destroy(*an);
    if (CharacterStats* s = stats_.get()) engine().destroy(*s);
}

void DogScript::crossFade(std::string_view clip) {
    if (engine::Animation* an = anim_.get()) an->crossFade(clip);
}

float DogScript::clipLength(std::string_view clip) {
    engine::Animation* an = anim_.get();
    engine::AnimationState* s = an ? an->state(clip) : nullptr;
    // A missing clip player or clip gives 0, so a call delayed by this length follows without the
    // wait.
    return s ? s->length() : 0;
}

void DogScript::playBlood() {
    if (engine::ParticleSystem* p = BloodEffect.get()) p->play();
}

}  // namespace game
