/*
 * Turns a killer's options into an ordered run of bookkeeping steps on one victim. A factory such
 * as blast fills in the step bits and the choices, run walks the steps in ascending order, and
 * runStep does a step itself or hands it to a helper. The helpers reach the dog, the counters and
 * the enemy manager through singletons and skip their part when one is null. A guarded count
 * clears the victim's EnemyNotDied, which keeps a second guarded run on the same body from
 * counting again.
 */
#include "enemies/ReportSoldierKill.h"

#include <algorithm>
#include <string>
#include <vector>

#include "enemies/AlliesBehavior.h"
#include "enemies/AttackBehavior.h"
#include "enemies/CharacterStats.h"
#include "enemies/CoverBase.h"
#include "enemies/DogScript.h"
#include "enemies/DogSigth.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"
#include "enemies/EnemySightSphere.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Marker.h"
#include "engine/ui/Text.h"
#include "missions/EnemyCount.h"
#include "missions/EnemyCount1.h"
#include "missions/EnemyTankCount.h"
#include "missions/PointCollision.h"

namespace game {

namespace {

constexpr int kFullAlert = 100;  ///< alertLevel of a hit or killed soldier

// Compares by pointer and removes duplicates too; an entry that is not in the list leaves it
// unchanged.
template <class T>
void forget(std::vector<engine::Ref<T>>& list, const T* entry) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [entry](const engine::Ref<T>& r) { return r.get() == entry; }),
               list.end());
}

// The allies-only form never touches the victim's own flags, target or state. The full form sets
// the flags first and then needs an EnemyAI for the rest.
void alert(engine::GameObject& victim, const ReportSoldierKill::Options& o) {
    CharacterStats* stats = victim.getComponent<CharacterStats>();
    EnemyAI* ai = victim.getComponent<EnemyAI>();
    AlliesBehavior* allies = victim.getComponent<AlliesBehavior>();
    if (o.alertForm == ReportSoldierKill::AlertForm::AlliesOnly) {
        if (allies) allies->AlertEveryoneInsideRangeTowardsPlayer(o.alertRange, o.alertTarget);
        return;
    }
    if (stats) {
        stats->alert = true;
        stats->alertLevel = kFullAlert;
    }
    // The flags above are already set, so a spared victim is alert but keeps its target and state,
    // and its allies are not called either.
    if (!ai || (o.spareOtherTarget && ai->TargetOtherthenPlayer)) return;
    if (allies && o.alertAllies)
        allies->AlertEveryoneInsideRangeTowardsPlayer(
            o.alertRange, o.alliesTarget ? o.alliesTarget : o.alertTarget);
    // Set before the switch to chase, so the AI has its target when the state changes.
    ai->target = o.alertTarget;
    ai->AI_State_Chase();
}

// Without a dog this returns at once and leaves the sight and the shared tracking list as they
// are. The two targets are cleared only if they are this victim, so a dog after another soldier
// keeps it.
void leaveDog(engine::GameObject& victim) {
    DogScript* dog = DogScript::Instance.get();
    if (!dog) return;
    if (dog->Target.get() == &victim) dog->Target = nullptr;
    if (DogSigth* sight = DogSigth::Instance.get(); sight && sight->DogTarget.get() == &victim)
        sight->DogTarget = nullptr;
    if (const CharacterStats* stats = victim.getComponent<CharacterStats>())
        forget(DogSigth::trackingTargets.get(), stats);
}

/// The once-only guard: true when the victim may be counted, and then it is marked counted.
bool firstCount(engine::GameObject& victim, const ReportSoldierKill::Options& o) {
    // An unguarded caller neither reads nor clears EnemyNotDied, so a later guarded kill of the
    // same victim can still count it.
    if (!o.guarded) return true;
    CharacterStats* stats = victim.getComponent<CharacterStats>();
    if (!stats || !stats->EnemyNotDied) return false;
    stats->EnemyNotDied = false;
    return true;
}

// For an int both tests agree: 1 is not reached, 0 and anything below it are.
bool reached(int counter, ReportSoldierKill::Threshold threshold) {
    return threshold == ReportSoldierKill::Threshold::Below1 ? counter < 1 : counter <= 0;
}

// The number drops even with no text attached, and the text shows the value after the drop. There
// is no floor at 0.
void lower(int& counter, const engine::Ref<engine::Text>& shown) {
    --counter;
    if (engine::Text* text = shown.get()) text->text = std::to_string(counter);
}

void countGunner(engine::GameObject& victim, const ReportSoldierKill::Options& o) {
    EnemyCount1* counter = EnemyCount1::Instance.get();
    // firstCount must come last, because it marks the victim. Asked earlier, it would use up the
    // victim's one count when there is no counter or no kill-all mission.
    if (!counter || !counter->KillAllEnemies || !firstCount(victim, o)) return;
    lower(counter->Counter, counter->EnemyLeft);
    if (reached(counter->Counter, o.threshold)) counter->ActiveObjectivePanel();
}

// Looks at neither the victim nor the guard, threshold or action in the options: each call with a
// counter present takes one tank off.
void countTank() {
    EnemyTankCount* counter = EnemyTankCount::Instance.get();
    if (!counter) return;
    EnemyTankCount::TankCount = EnemyTankCount::TankCount - 1;
    counter->UpdateTankCount();
}

void count(engine::GameObject& victim, const ReportSoldierKill::Options& o) {
    using C = ReportSoldierKill::Counter;
    if (o.counter == C::Gunners) return countGunner(victim, o);
    if (o.counter == C::Tanks) return countTank();
    EnemyCount* counter = EnemyCount::Instance.get();
    if (!counter || !counter->KillAllEnemies) return;
    // Runs before the boss test, so a plain soldier spared by that test is marked as counted all
    // the same. A later guarded blast over the body, which has no boss test, then leaves the
    // counter alone.
    if (!firstCount(victim, o)) return;
    if (o.bossTest && counter->BossLevel && victim.name() != soldier::kBoss) return;
    lower(counter->Counter, counter->EnemyLeft);
    // With two soldiers left, the first kill lowers the counter to 1 and stops here; the second
    // lowers it to 0 and goes on to the mission's action.
    if (!reached(counter->Counter, o.threshold)) return;
    if (o.counterAction == ReportSoldierKill::CounterAction::ObjectivePanel) {
        counter->ActiveObjectivePanel();
    } else {
        counter->LevelCompleteOrNot();
    }
}

// The AI's own manager wins over the global instance. The AI has to leave all three lists, or the
// manager would keep an entry for a dead soldier in one of them.
void leaveManager(EnemyAI& ai) {
    EnemiesManager* manager = ai.enManager ? ai.enManager.get() : EnemiesManager::instance.get();
    if (!manager) return;
    forget(manager->overrideUpdateOrder, &ai);
    forget(manager->toTick, &ai);
    forget(manager->AllEnemies, &ai);
}

// Null both for an empty reference and for an object without a capsule, so callers need one test.
engine::CapsuleCollider* capsuleOf(const engine::Ref<engine::GameObject>& obj) {
    return obj ? obj->getComponent<engine::CapsuleCollider>() : nullptr;
}

// HeadOff disables the head capsule and keeps it; the other variants choose a capsule in gone,
// which is disabled and destroyed below. If none is found, nothing is removed, but the after-death
// capsules are still switched on when the options ask for them.
void swapColliders(engine::GameObject& victim, EnemyAI& ai, const ReportSoldierKill::Options& o) {
    using V = ReportSoldierKill::ColliderVariant;
    engine::CapsuleCollider* gone = nullptr;
    switch (o.colliders) {
        case V::HeadOff:
            if (engine::CapsuleCollider* head = capsuleOf(ai.Head)) head->setEnabled(false);
            break;
        case V::HeadRemoved:
            gone = capsuleOf(ai.Head);
            break;
        case V::HitRemoved:
            if (o.hitObject) gone = o.hitObject->getComponent<engine::CapsuleCollider>();
            break;
        case V::HeadRemovedUnlessBoss:
            if (victim.name() != soldier::kBoss) gone = capsuleOf(ai.Head);
            break;
    }
    if (gone) {
        // Off at once, so that later shots of this frame pass; removed at the frame's end.
        gone->setEnabled(false);
        if (engine::Engine* e = victim.engine()) e->destroy(*gone);
    }
    if (!o.afterDeathColliders) return;
    for (const auto& obj : ai.AfterDeadCollider)
        if (engine::CapsuleCollider* capsule = capsuleOf(obj)) capsule->setEnabled(true);
}

}  // namespace

// Step 2 is left out of the mask, so run does not alert; the alert fields serve a separate runStep
// call. HeadOff works on the AI's Head, so hitObject is read only if step 6 is run on its own.
ReportSoldierKill::Options ReportSoldierKill::playerBodyShot(CharacterStats* player,
                                                             engine::GameObject* hitObject) {
    Options o;
    o.steps = steps({3, 4, 5, 7, 8, 9, 10, 11});
    o.alertRange = 40;
    o.alertTarget = player;
    o.spareOtherTarget = true;
    o.bossTest = true;
    o.colliders = ColliderVariant::HeadOff;
    o.hitObject = hitObject;
    return o;
}

// Here the mask includes step 2, in the form that leaves the dying victim's own alert and target
// untouched. Step 11 removes the capsule of hitObject, not that of the AI's Head.
ReportSoldierKill::Options ReportSoldierKill::playerHeadShot(CharacterStats* player,
                                                             engine::GameObject* hitObject) {
    Options o;
    o.steps = steps({2, 3, 4, 5, 7, 8, 9, 10, 11});
    o.alertRange = 40;
    o.alertForm = AlertForm::AlliesOnly;
    o.alertTarget = player;
    o.bossTest = true;
    o.colliders = ColliderVariant::HitRemoved;
    o.hitObject = hitObject;
    return o;
}

// No boss test: in a boss mission a blast lowers the counter for any soldier. Steps 3 and 4 are
// not in the mask, so run leaves the cover slot and marker alone.
ReportSoldierKill::Options ReportSoldierKill::blast(CharacterStats* player) {
    Options o;
    o.steps = steps({5, 7, 8, 9, 10, 11});
    o.alertRange = 40;
    o.alertForm = AlertForm::AlliesOnly;
    o.alertTarget = player;
    o.colliders = ColliderVariant::HeadRemoved;
    return o;
}

// The alert fields are for a separate step 2, since the mask has none. Without steps 8 and 11 the
// pickup stays hidden and the capsules stay as they were.
ReportSoldierKill::Options ReportSoldierKill::mountedGun(CharacterStats* gun,
                                                         CharacterStats* allies) {
    Options o;
    o.steps = steps({1, 7, 9, 10});
    o.alertRange = 20;
    o.alertTarget = gun;
    o.alliesTarget = allies;
    o.animatorFirst = true;
    return o;
}

// The time bomb, the blast button and the dog count every victim once too: a blast over a
// body killed moments ago must not count it again and end the mission with soldiers alive.
ReportSoldierKill::Options ReportSoldierKill::timeBomb(CharacterStats* player) {
    Options o;
    o.steps = steps({2, 5, 7, 8, 9, 10, 11});
    o.alertRange = 40;
    o.alertForm = AlertForm::AlliesOnly;
    o.alertTarget = player;
    o.threshold = Threshold::AtOrBelow0;
    o.colliders = ColliderVariant::HeadRemoved;
    // Step 11 still removes the head capsule, then returns before the after-death capsules.
    o.afterDeathColliders = false;
    o.secondAlertRange = 20;
    return o;
}

// Without steps 9 and 10, run leaves the soldier alive and listed with the manager. Its count is
// already used, so a later guarded kill does not lower the counter again.
ReportSoldierKill::Options ReportSoldierKill::blastButton(CharacterStats* player) {
    Options o;
    o.steps = steps({2, 5, 7});
    o.alertRange = 20;
    o.alertForm = AlertForm::AlliesOnly;
    o.alertTarget = player;
    o.threshold = Threshold::AtOrBelow0;
    return o;
}

// With alertAllies off, a separate step 2 turns the victim alone on the shooter. hitObject is what
// step 6 hands to the friendly soldier's sight sphere.
ReportSoldierKill::Options ReportSoldierKill::friendlyShot(CharacterStats* shooter,
                                                           engine::GameObject* hitObject) {
    Options o;
    o.steps = steps({1, 4, 5, 6, 7, 9, 10});
    o.alertTarget = shooter;
    o.alertAllies = false;
    o.animatorFirst = true;
    o.hitObject = hitObject;
    return o;
}

// Each run lowers the counter whatever EnemyNotDied says, so a caller must run this once per
// victim.
ReportSoldierKill::Options ReportSoldierKill::dogBite() {
    Options o;
    o.steps = steps({1, 5, 7, 8, 9, 10});
    o.guarded = false;
    o.threshold = Threshold::AtOrBelow0;
    o.deathNeedsAI = true;
    return o;
}

// Step 5 is not in the mask, so a dog hunting this soldier keeps its target.
ReportSoldierKill::Options ReportSoldierKill::goalZone() {
    Options o;
    o.steps = steps({7, 8, 9, 10, 11});
    o.threshold = Threshold::AtOrBelow0;
    o.bossTest = true;
    o.counterAction = CounterAction::LevelCompleteOrNot;
    o.colliders = ColliderVariant::HeadRemovedUnlessBoss;
    o.animatorBoolBeforeDeath = soldier::kStealth;
    return o;
}

ReportSoldierKill::Options ReportSoldierKill::gunnerKill(bool guarded) {
    Options o;
    o.steps = steps({kCount});
    o.counter = Counter::Gunners;
    o.guarded = guarded;
    return o;
}

// Counter::Tanks is also what lets run accept a victim without CharacterStats.
ReportSoldierKill::Options ReportSoldierKill::tankKill() {
    Options o;
    o.steps = steps({kCount});
    o.counter = Counter::Tanks;
    o.guarded = false;
    return o;
}

void ReportSoldierKill::run(engine::Engine& e, engine::GameObject* victim, const Options& options) {
    if (!victim) {
        e.log().warning("ReportSoldierKill: no victim; nothing done");
        return;
    }
    run(*victim, options);
}

void ReportSoldierKill::run(engine::GameObject& victim, const Options& options) {
    if (options.counter != Counter::Tanks && !victim.getComponent<CharacterStats>()) {
        if (engine::Engine* e = victim.engine())
            e->log().warning("ReportSoldierKill: {0} has no CharacterStats; nothing done",
                             victim.name());
        return;
    }
    // Ascending order holds however the mask was written. For example, steps({1, 7, 9, 10}) gives
    // 2 + 128 + 512 + 1024 = 1666, and step 7 runs because 1666 & 128 is not 0. The count
    // therefore comes before the death sequence.
    for (int step = 1; step <= kSteps; ++step)
        if (options.steps & (1u << step)) runStep(step, victim, options);
}

// May be called without run's check for CharacterStats, so each case tests the components it needs
// and does nothing when they are missing.
void ReportSoldierKill::runStep(int step, engine::GameObject& victim, const Options& o) {
    CharacterStats* stats = victim.getComponent<CharacterStats>();
    EnemyAI* ai = victim.getComponent<EnemyAI>();
    switch (step) {
        case kObjectiveHit:
            if (stats && stats->MainObjective)
                if (PointCollision* point = victim.getComponentInChildren<PointCollision>())
                    point->BulletHitObjective();
            break;
        case kAlert:
            alert(victim, o);
            break;
        case kFreeCover:
            if (AttackBehavior* attack = victim.getComponent<AttackBehavior>())
                if (CoverBase* slot = attack->currentCoverPosition.get())
                    slot->occupied = false;  // its side stays: a back slot stays a back slot
            break;
        case kHideMarker:
            if (engine::Marker* marker = victim.getComponentInChildren<engine::Marker>(true))
                marker->setEnabled(false);
            break;
        case kLeaveDog:
            leaveDog(victim);
            // Runs with or without a dog, since an early return in leaveDog ends that helper
            // alone.
            if (o.secondAlertRange > 0) {
                if (auto* allies = victim.getComponent<AlliesBehavior>())
                    allies->AlertEveryoneInsideRangeTowardsPlayer(o.secondAlertRange,
                                                                  o.alertTarget);
                if (stats) stats->health = -1;
            }
            break;
        case kLeaveFriendly:
            // Needs both a friendly soldier and an AI on the victim. Without a hit body part the
            // root is passed instead.
            if (engine::GameObject* friendly = EnemyAI::PlayerSoldr.get(); friendly && ai)
                if (auto* sphere = friendly->getComponentInChildren<EnemySightSphere>(true))
                    sphere->RemoveFromPlayerSoldier(o.hitObject ? o.hitObject : &victim);
            break;
        case kCount:
            count(victim, o);
            break;
        case kShowPickup:
            if (ai && ai->WeaponPickup) ai->WeaponPickup->setActive(true);
            break;
        case kLeaveManager:
            if (ai) leaveManager(*ai);
            break;
        case kDeath:
            if (o.deathNeedsAI && !ai) break;
            if (auto* animator = victim.getComponent<engine::Animator>()) {
                // The animator is prepared before KillCharacter, so it is already on, with its
                // bool set, when the death sequence begins.
                if (o.animatorFirst) animator->setEnabled(true);
                if (!o.animatorBoolBeforeDeath.empty())
                    animator->setBool(o.animatorBoolBeforeDeath, true);
            }
            if (stats) stats->KillCharacter();
            break;
        case kSwapColliders:
            // A victim without an AI keeps its capsules, even in the variant that would remove the
            // hit one.
            if (ai) swapColliders(victim, *ai, o);
            break;
        default:
            break;
    }
}

}  // namespace game
