/*
 * Runs a soldier's state machine. Enemies are driven through Tick(), which steps those near the
 * player and puts the others to sleep, while a friendly soldier steps itself from update(). Each
 * step refreshes the sight sphere and the stats, then hands control to the behaviour component
 * that fits aiStates. States change through the AI_State entries, called directly or by name as
 * delayed calls, so the names must be registered in reflect(). The sight test feeds the change
 * from patrol, chase or alert to having a target. start() must have run first, as it gathers the
 * components that the steps use.
 */
#include "enemies/EnemyAI.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "enemies/AlliesBehavior.h"
#include "enemies/AttackBehavior.h"
#include "enemies/CharacterStats.h"
#include "enemies/ChaseBehavior.h"
#include "enemies/CommonBehavior.h"
#include "enemies/CoverBase.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyNames.h"
#include "enemies/EnemySightSphere.h"
#include "enemies/InstantiatingEnemies.h"
#include "enemies/PlayerSide.h"
#include "enemies/SoldierBody.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/math/AngleBound.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"
#include "missions/TempGameManager.h"

namespace game {

// These values are shared by all soldiers, so a write by one changes the behaviour of the others.
engine::ClassWide<float> EnemyAI::sightDistance{20};
engine::ClassWide<float> EnemyAI::ActiveRange{60};
engine::ClassWide<float> EnemyAI::distance{0};
engine::ClassWide<bool> EnemyAI::AttackingSound{true};
engine::ClassWide<engine::Ref<engine::GameObject>> EnemyAI::PlayerSoldr;

namespace {

bool finite(const engine::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The turns' angles are only compared with these: a soldier in cover asks every step.
constexpr engine::AngleBound kTurnBound{EnemyAI::kTurnTolerance};
constexpr engine::AngleBound kOverrideBound{EnemyAI::kOverrideAngle};
// The gap between this bound and kOverrideBound keeps a wide turn going: it starts above 45
// degrees and ends below 1, so it does not flicker around a single limit.
constexpr engine::AngleBound kFacedBound{EnemyAI::kFacedAngle};

using Mission = KillAllEnemies_EnemiesInstantiatingMission;

bool sniperMission() {
    const Mission* m = Mission::Instance.get();
    return m && m->NormalSniperLevel;
}

/// The hostage's record when the kill-all mission hunts one, else null.
CharacterStats* hostage() {
    const Mission* m = Mission::Instance.get();
    if (!m) return nullptr;
    engine::GameObject* t = m->TargetOtherThenPlayer.get();
    return t && t->name() == soldier::kHostage ? t->getComponent<CharacterStats>() : nullptr;
}

}  // namespace

// Delayed calls and ChangeAIBehaviour find the entries by these names. A state entry that is not
// registered here is refused there with a warning.
void EnemyAI::reflect(engine::Reflector<EnemyAI>& r) {
    using A = EnemyAI;
    r.method(method::kAIStateNormal, &A::AI_State_Normal)
        .method(method::kAIStateChase, &A::AI_State_Chase)
        .method(method::kAIStateHasTarget, &A::AI_State_HasTarget)
        .method(method::kAIStateSearch, &A::AI_State_Search)
        .method(method::kAIStateAttack, &A::AI_State_Attack)
        .method(method::kAIStateOnAlert, &A::AI_State_OnAlert_RunListOfBehaviours)
        .method(method::kAIStateCover, &A::AI_State_Cover)
        .method(method::kAIStateDecideByStats, &A::AI_State_DecideByStats)
        .method(method::kActiveHUD, &A::ActiveHUD)
        .method(method::kDeativeWeaponMesh, &A::DeativeWeaponMesh)
        .field("PlayerSoldier", &A::PlayerSoldier)
        .field("Clone", &A::Clone)
        .field("RunUpdate", &A::RunUpdate);
}

engine::Animator* EnemyAI::animator() const {
    // A copy made from a template may still point at the template's animator.
    engine::Animator* a = animator_.get();
    // The owner is compared, not just null, so a reference to another object's animator is
    // replaced by a lookup on this object. A lookup that finds nothing is repeated at the next
    // call.
    if (a && &a->gameObject() == &gameObject()) return a;
    a = getComponent<engine::Animator>();
    animator_ = a;
    return a;
}

void EnemyAI::start() {
    OnlyOnce = true;
    // This flag and ActiveRange are class-wide: a soldier that starts late resets both for the
    // soldiers already running.
    AttackingSound = true;
    ActiveRange = kStartActiveRange;

    engine::GameObject& self = gameObject();
    plControl = SoldierBody::on(self, SoldierBody::kUnitControl);
    charStats = getComponent<CharacterStats>();
    if (CharacterStats* stats = charStats.get()) {
        // A spawned copy keeps the alert flag it was given; other soldiers start unaware.
        if (!Clone) stats->alert = false;
        stats->Init();
    }
    // Only enemies join the manager's list. A friendly soldier publishes itself in PlayerSoldr
    // instead and gets no manager here.
    if (PlayerSoldier) {
        PlayerSoldr = &self;
    } else {
        enManager = &EnemiesManager::GetInstance(engine());
        enManager->AllEnemies.emplace_back(this);
    }

    // All the references are fetched before the first Init runs, so an Init that reads them from
    // this soldier finds them set.
    commonBehaviors = getComponent<CommonBehavior>();
    chaseBehavior = getComponent<ChaseBehavior>();
    attackBehavior = getComponent<AttackBehavior>();
    alliesBehavior = getComponent<AlliesBehavior>();
    sightSphere = self.getComponentInChildren<EnemySightSphere>(true);
    if (CommonBehavior* c = commonBehaviors.get()) c->Init();
    if (ChaseBehavior* c = chaseBehavior.get()) c->Init();
    if (AttackBehavior* a = attackBehavior.get()) a->Init();
    if (AlliesBehavior* a = alliesBehavior.get()) a->Init();
    if (EnemySightSphere* sphere = sightSphere.get()) {
        sphere->Init();
        // The last soldier started decides the sight distance of all.
        if (auto* col = sphere->getComponent<engine::SphereCollider>())
            sightDistance = col->radius();
    }

    Weaponmanager = SoldierBody::below(self, SoldierBody::kWeaponManager);
    if (Weaponmanager && PistolEnemy && DeativePistolAtStart)
        invoke(method::kDeativeWeaponMesh, kPistolHideDelay);
    if (AlarmEnemies) target = PlayerSide::rig(engine());
    if (HUD) invoke(method::kActiveHUD, kHudDelay);
}

// The counterpart of the early return in Tick(): a friendly soldier steps here and an enemy steps
// there, so neither is stepped by both.
void EnemyAI::update() {
    if (PlayerSoldier) LessUpdate();
}

// The player on foot is measured first and the car only when there is no such record. The range is
// exclusive: with ActiveRange 60, a soldier 60 units away sleeps and one at 59.9 steps. Until the
// cutscene is over every enemy that runs updates steps, whatever its distance. With neither rig
// nor car after that, it sleeps.
void EnemyAI::Tick() {
    if (!RunUpdate || PlayerSoldier) return;
    const engine::Vec3 here = transform().position();
    const bool briefing = !TempGameManager::CutsceneOver;
    if (const CharacterStats* rig = PlayerSide::rig(engine())) {
        const float d = engine::Vec3::distance(here, rig->transform().position());
        EnemyInRange = d < ActiveRange || briefing;
        if (EnemyInRange)
            LessUpdate();
        else
            sleep();
        return;
    }
    const CharacterStats* car = PlayerSide::car(engine());
    if ((car && engine::Vec3::distance(here, car->transform().position()) < ActiveRange) ||
        briefing)
        LessUpdate();
    else
        sleep();
}

// Switches off animation and navigation for a soldier out of range, but leaves both on while
// health is 0 or less so that the death can play out. dying implies that stats exists, so the last
// line never meets null.
void EnemyAI::sleep() {
    CharacterStats* stats = charStats.get();
    const bool dying = stats && stats->health <= 0;
    if (engine::Animator* a = animator()) a->setEnabled(dying);
    if (auto* agent = getComponent<engine::NavMeshAgent>()) agent->setEnabled(dying);
    if (dying) stats->Tick();  // a soldier hit out of range still dies
}

// Stores the distance for the whole class and plays the engagement sound. When there is neither
// rig nor car the old distance stays, yet the sound is still asked for.
void EnemyAI::firstEngagement() {
    if (const CharacterStats* player = PlayerSide::rigOrCar(engine()))
        distance = engine::Vec3::distance(transform().position(), player->transform().position());
    PlayerSide::sound(engine(), method::kDifferentEnemySound);
}

// The memo is dropped on both sides of the step, so a sight answer never carries over into a later
// step, when things may have moved.
void EnemyAI::LessUpdate() {
    inStep_ = true;
    sightMemo_.valid = false;
    step();
    inStep_ = false;
    sightMemo_.valid = false;
}

void EnemyAI::step() {
    engine::Animator* anim = animator();
    if (PistolEnemy && target && anim) anim->setBool(soldier::kDisableIK, false);
    // A disabled animator is taken as the mark that sleep() left, so the agent is switched on
    // together with it.
    if (anim && !anim->enabled()) {
        anim->setEnabled(true);
        if (auto* agent = getComponent<engine::NavMeshAgent>()) agent->setEnabled(true);
    }
    // Both tick before the switch, so a state they change takes effect in this same step.
    if (EnemySightSphere* sphere = sightSphere.get()) sphere->Tick();
    if (CharacterStats* stats = charStats.get()) stats->Tick();

    AttackBehavior* attack = attackBehavior.get();
    switch (aiStates) {
        case AIstates::patrol:
            // Back on patrol, a multiplier raised by an earlier alert no longer counts.
            alertMultiplier = 1;
            if (CommonBehavior* c = commonBehaviors.get()) c->PatrolBehaviour();
            TargetAvailable();
            break;
        case AIstates::chase:
            // OnlyOnce is shared with the hastarget case: whichever comes first uses it up, so the
            // engagement sound is not repeated when the soldier goes from chasing to fighting.
            if (!PlayerSoldier && OnlyOnce && target) {
                firstEngagement();
                OnlyOnce = false;
            }
            TargetAvailable();
            if (!PlayerSoldier)
                if (ChaseBehavior* c = chaseBehavior.get()) c->ChaseBehaviour();
            break;
        case AIstates::alert:
            TargetAvailable();
            break;
        case AIstates::hastarget:
            // Undoes DeativeWeaponMesh(): the pistol hidden after start appears once the soldier
            // engages.
            if (PistolEnemy && DeativePistolAtStart)
                SoldierBody::showFirstWeapon(Weaponmanager.get(), true);
            if (OnlyOnce) {
                if (target) firstEngagement();
                // Cleared even without a target, so entering this state uses up the first
                // engagement in silence.
                OnlyOnce = false;
            }
            if (attack) attack->HasTargetBehaviour();
            break;
        case AIstates::deciding:
            if (attack) attack->DecideAttackBehaviorByStats();
            break;
        case AIstates::cover:
            if (attack) attack->CoverBehavior();
            break;
        case AIstates::attack:
            if (AttackingSound && target)
                PlayerSide::sound(engine(), method::kDifferentEnemySound2);
            if (attack) {
                const CharacterStats* stats = charStats.get();
                if (stats && stats->hasCover)
                    attack->AttackFromCover();
                else
                    attack->AttackBehaviour();
            }
            break;
        // These states do no work here; the soldier stays in them until something else sets
        // aiStates.
        case AIstates::onAlertBehaviours:
        case AIstates::meleeAttack:
        case AIstates::dead:
            break;
    }

    // Leaving cover and attack frees the slot for others. The test stands after the switch, so a
    // state set directly by the behaviour that just ran already counts.
    if (aiStates != AIstates::cover && aiStates != AIstates::attack && attack)
        if (CoverBase* slot = attack->currentCoverPosition.get()) slot->occupied = false;
}

// Checks the name before queuing it, so an unknown one leaves the current state untouched. Since
// the entry runs later, code after this call still sees the old aiStates.
void EnemyAI::ChangeAIBehaviour(std::string_view behaviour, float /*delay*/) {
    if (!classInfo().findMethod(behaviour)) {
        log().warning("EnemyAI on {0}: no state entry named \"{1}\"", gameObject().name(),
                      std::string(behaviour));
        return;
    }
    invoke(behaviour, 0);  // the next delayed-call pass, whatever delay was asked
}

// Makes the next state give its own move order instead of taking the previous one as already
// given. Most entries call it; AI_State_Attack does not, so an attack keeps the movement flags it
// came with.
void EnemyAI::resetMove() {
    goToPos = false;
    if (CommonBehavior* c = commonBehaviors.get()) c->_initCheck = false;
}

void EnemyAI::AI_State_Normal() {
    aiStates = AIstates::patrol;
    CharacterStats* stats = charStats.get();
    // A spawned copy goes on patrol with its target and alert flag kept, so it can engage again as
    // soon as the sight test passes.
    if (!Clone) {
        target = nullptr;
        if (stats) stats->alert = false;
    }
    resetMove();
    if (stats) stats->hasCover = false;
}

void EnemyAI::AI_State_Chase() {
    aiStates = AIstates::chase;
    if (PlayerSoldier) {
        if (auto* agent = getComponent<engine::NavMeshAgent>()) agent->isStopped = false;
        // A friendly soldier with a target passes straight on to the hastarget state, which stops
        // the agent again. Without one it stays in chase with the agent free to move.
        if (target) AI_State_HasTarget();
        return;
    }
    if (CharacterStats* stats = charStats.get()) stats->hasCover = false;
    resetMove();
}

void EnemyAI::AI_State_HasTarget() {
    aiStates = AIstates::hastarget;
    if (PlayerSoldier) {
        if (auto* agent = getComponent<engine::NavMeshAgent>()) agent->isStopped = true;
        return;
    }
    // When the mission hunts a hostage, that record replaces whatever target led here.
    if (CharacterStats* h = hostage()) target = h;
    CharacterStats* stats = charStats.get();
    if (stats) stats->alert = true;
    resetMove();
    if (stats) stats->hasCover = false;
}

// Enters the chase state with a freshly chosen target, without a sight test. If a soldier meant
// for the hostage finds none, its old target stays.
void EnemyAI::AI_State_Search() {
    aiStates = AIstates::chase;
    if (!TargetOtherthenPlayer)
        target = PlayerSide::rigOrCar(engine());
    else if (CharacterStats* h = hostage())
        target = h;
    if (CharacterStats* stats = charStats.get()) stats->hasCover = false;
    resetMove();
}

// Leaves hasCover as it is, because step() reads it to choose between firing from cover and the
// open attack.
void EnemyAI::AI_State_Attack() {
    aiStates = AIstates::attack;
    if (AlliesBehavior* allies = alliesBehavior.get()) allies->AlertAllies();
}

void EnemyAI::AI_State_OnAlert_RunListOfBehaviours() {
    aiStates = AIstates::onAlertBehaviours;
    CharacterStats* stats = charStats.get();
    if (stats) stats->run = true;
    resetMove();
    if (stats) stats->hasCover = false;
}

void EnemyAI::AI_State_Cover() {
    aiStates = AIstates::cover;
    if (CharacterStats* stats = charStats.get()) stats->run = true;
    resetMove();
    // Cleared on each entry, so a search flag left from an earlier cover does not carry over.
    if (AttackBehavior* attack = attackBehavior.get()) attack->findCoverPositions = false;
}

void EnemyAI::AI_State_DecideByStats() {
    aiStates = AIstates::deciding;
    CharacterStats* stats = charStats.get();
    if (stats) stats->run = false;
    resetMove();
    if (stats) stats->hasCover = false;
}

// Sets only the state and the point. The alert step then does nothing but look for the target, and
// the movement flags stay as they were.
void EnemyAI::GoOnAlert(const engine::Vec3& poi) {
    aiStates = AIstates::alert;
    pointOfInterest = poi;
}

// An enemy must see its target, while a friendly soldier needs only to have one. The change is
// queued, not made at once, so aiStates stays the same for the rest of this step.
void EnemyAI::TargetAvailable() {
    if (!target) return;
    if (!PlayerSoldier) {
        if (sniperMission())
            if (EnemySightSphere* sphere = sightSphere.get())
                if (auto* col = sphere->getComponent<engine::SphereCollider>())
                    col->setRadius(kSniperSightRadius);
        if (!sightRaycasts()) return;
    }
    invoke(method::kAIStateHasTarget, 0);
}

engine::Vec3 EnemyAI::sightPoint(const CharacterStats& aim) {
    engine::Vec3 p = aim.transform().position() + engine::Vec3::up() * kSightAimRise;
    // The rig's origin is the middle of its capsule, whose top is 1 above it: a ray aimed
    // there only grazes the pole.
    p.y = insideBody(aim, p.y);
    return p;
}

// A collider spanning 0 to 2 gives the limits 0.15 and 1.85, so a y of 2 becomes 1.85. One no
// taller than 0.3 leaves no room between the insets and y is returned as it is, since std::clamp
// needs its lower limit not to exceed the upper.
float EnemyAI::insideBody(const CharacterStats& aim, float y) {
    const auto* c = aim.getComponent<engine::Collider>();
    if (!c || !c->enabled()) return y;
    float low, high;
    c->verticalSpan(low, high);
    const float bottom = low + kSightAimInset;
    const float top = high - kSightAimInset;
    if (top <= bottom) return y;
    return std::clamp(y, bottom, top);
}

bool EnemyAI::sightRaycasts() {
    CharacterStats* aim = target.get();
    if (!aim) return false;
    // Sniper missions see through walls: whatever the ray meets, the target is seen.
    const bool throughWalls = !PlayerSoldier && sniperMission();
    // Written before the test, so the soldier looks where the target was at the last success, not
    // where it is now. The rise cancels the drop taken when storing: a target at height 1 is
    // stored as 0.5 and looked at as 1.
    if (CharacterStats* stats = charStats.get())
        stats->lookPosition = lastKnownPosition + engine::Vec3::up() * kLastKnownDrop;

    bool ok = throughWalls;
    if (!throughWalls) {
        const engine::Vec3 origin = transform().position() + raycastStartOffset;
        // The sight point follows from the aim's pose (its collider moves with it), so the
        // pose is what the memo compares: the point is worked out only for a cast.
        const engine::Transform& aimAt = aim->transform();
        const engine::Vec3 aimPosition = aimAt.position();
        const engine::Quat aimRotation = aimAt.rotation();
        // With a sight distance of 20 the ray reaches 30 units.
        const float reach = kSightRayFactor * sightDistance;
        SightMemo& m = sightMemo_;
        // The comparison is exact, so the slightest move of either side, or a new reach or layer
        // mask, leads to a fresh cast.
        if (inStep_ && m.valid && m.aim == aim && m.origin == origin &&
            m.aimPosition == aimPosition && m.aimRotation == aimRotation && m.reach == reach &&
            m.layers == excludeLayers) {
            ok = m.ok;
        } else {
            ok = castSight(*aim, origin, sightPoint(*aim), reach);
            // The values follow the member order of SightMemo. The first is inStep_, so an answer
            // found outside a step is stored as invalid and is not reused.
            m = {inStep_, origin, aimPosition, aimRotation, reach, excludeLayers, aim, ok};
        }
    }
    // A failed test leaves lastKnownPosition alone, so it keeps the place of the last sighting.
    if (!ok) return false;

    lastKnownPosition = aim->transform().position() - engine::Vec3::up() * kLastKnownDrop;
    if (enemiesInstantiation.InstantiateEnemy) {
        if (InstantiatingEnemies* spawner = InstantiatingEnemies::Instance.get()) {
            // The spawner is told which soldier triggered the wave before it runs. The flag below
            // is cleared even when no spawner exists, so the wave is not tried again later.
            spawner->EnemyRef = this;
            spawner->InstantiateEnemiesFunc();
        }
        enemiesInstantiation.InstantiateEnemy = false;  // one wave a soldier
        sightMemo_.valid = false;                       // the wave may stand in the line of sight
    }
    return true;
}

bool EnemyAI::castSight(const CharacterStats& aim, const engine::Vec3& origin,
                        const engine::Vec3& to, float reach) {
    const auto* physics = engine().system<engine::PhysicsWorld>();
    if (!physics) return false;
    // The soldier's own body never blocks its sight: a running lean brings the head in front
    // of the eye point. The first hit beyond its own colliders counts.
    std::optional<engine::RaycastHit> hit =
        physics->raycastPast(gameObject(), origin, to - origin, reach, excludeLayers);
    // Hitting nothing counts as not seen: the ray has to meet the target within its reach, and an
    // empty line of sight is not enough.
    if (!hit || !hit->gameObject) return false;
    const engine::GameObject& obj = *hit->gameObject;
    // A soldier's hit colliders wrap its own capsule, so a ray that meets one of them has met
    // the soldier. The record is looked for only on what lies under the aim's object.
    if ((hit->layer == kPlayerLayer || hit->layer == kSoldierLayer ||
         hit->layer == soldier::kBodyPartLayer) &&
        obj.isChildOf(aim.gameObject()) && obj.getComponentInParent<CharacterStats>(true) == &aim)
        return true;
    // For a friendly soldier, an object with the hit body component is enough, even if it does not
    // belong to the aim.
    return PlayerSoldier && obj.getComponent(soldier::kHitBodyClass);
}

// Heights are dropped, so a turn is about the vertical axis alone. NaN and infinite points are
// refused, with one warning per soldier.
bool EnemyAI::turnFlat(const engine::Vec3& p, engine::Vec3& fwd, engine::Vec3& dir) {
    if (!finite(p)) {
        if (!nanLogged_)
            log().warning("EnemyAI on {0}: a look point that is not a number; no turn",
                          gameObject().name());
        nanLogged_ = true;
        return false;
    }
    engine::Transform& t = transform();
    dir = p - t.position();
    dir.y = 0;
    fwd = t.forward();
    fwd.y = 0;
    // A point straight above or below has no flat direction. Taking the forward instead makes the
    // angle zero, so no turn follows.
    if (dir.sqrLength() < 1e-10f) dir = fwd;
    return true;
}

void EnemyAI::turnTowards(const engine::Vec3& dir) {
    // The look rotation is worked out only for a turn that is made: a soldier in cover asks
    // for the angle every step and turns on few of them.
    targetRot = engine::Quat::lookRotation(dir);
    engine::Transform& t = transform();
    // Each call covers a share of the remaining angle: at 0.02 s that is 0.06, so 50 degrees left
    // become 47. The turn slows down as it nears its end.
    t.setLocalRotation(
        engine::Quat::slerp(t.localRotation(), targetRot, kTurnRate * time().deltaTime()));
}

void EnemyAI::LookAtTarget(const engine::Vec3& positionToLook) {
    engine::Vec3 fwd, dir;
    if (!turnFlat(positionToLook, fwd, dir) || !kTurnBound.exceededBy(fwd, dir)) return;
    turnTowards(dir);
}

void EnemyAI::joinOverride() {
    EnemiesManager* m = enManager.get();
    if (!m || PlayerSoldier) return;
    // The remembered index is only a hint, as removals shift the list. It is therefore checked for
    // range and identity before it is believed.
    auto& list = m->overrideUpdateOrder;
    // A soldier in cover asks every step; where it stood last time is looked at first.
    if (overrideAt_ < list.size() && list[overrideAt_].get() == this) return;
    const auto at =
        std::find_if(list.begin(), list.end(), [this](const auto& e) { return e.get() == this; });
    // When the search fails this equals the list's size, which is just the index that the append
    // below gives the soldier.
    overrideAt_ = size_t(at - list.begin());
    if (at == list.end()) list.emplace_back(this);
}

// Does not touch overrideAt_: the next joinOverride() notices that the index no longer fits and
// searches again.
void EnemyAI::leaveOverride() {
    EnemiesManager* m = enManager.get();
    if (!m || PlayerSoldier) return;
    auto& list = m->overrideUpdateOrder;
    list.erase(
        std::remove_if(list.begin(), list.end(), [this](const auto& e) { return e.get() == this; }),
        list.end());
}

// A target 30 degrees off starts no turn. One 60 degrees off sets the flag, and the turn then goes
// on through 30 degrees until less than 1 is left. A friendly soldier turns the same way but is
// not put on the list.
void EnemyAI::LookAtTargetIK(const engine::Vec3& positionToLook) {
    engine::Vec3 fwd, dir;
    if (turnFlat(positionToLook, fwd, dir)) {
        if (kOverrideBound.exceededBy(fwd, dir)) {
            joinOverride();
            rotateToFaceTarget = true;
        }
        if (rotateToFaceTarget) {
            if (kTurnBound.exceededBy(fwd, dir)) turnTowards(dir);
            // Uses the forward taken before this call's turn, so the end of a turn is noticed one
            // call after it is reached.
            if (kFacedBound.notReachedBy(fwd, dir)) {
                leaveOverride();
                rotateToFaceTarget = false;
            }
        }
    }
    // Comes last so that a soldier in cover is put back on the list even if the finished turn has
    // just removed it, or the look point was refused.
    const CharacterStats* stats = charStats.get();
    if (stats && stats->hasCover) joinOverride();
}

void EnemyAI::ActiveHUD() {
    if (HUD) HUD->setActive(true);
}

// Runs as a delayed call after start() for pistol soldiers set to hide their weapon; a body
// without a weapon model only logs a warning.
void EnemyAI::DeativeWeaponMesh() {
    if (!SoldierBody::showFirstWeapon(Weaponmanager.get(), false))
        log().warning("EnemyAI on {0}: no weapon model to hide", gameObject().name());
}

}  // namespace game
