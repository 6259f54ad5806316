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
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Marker.h"
#include "engine/ui/Text.h"
#include "missions/EnemyCount.h"
#include "missions/PointCollision.h"

namespace game {

namespace {

constexpr int kFullAlert = 100;  ///< alertLevel of a hit or killed soldier

template <class T>
void forget(std::vector<engine::Ref<T>>& list, const T* entry) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [entry](const engine::Ref<T>& r) { return r.get() == entry; }),
               list.end());
}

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
    if (!ai || (o.spareOtherTarget && ai->TargetOtherthenPlayer)) return;
    if (allies) allies->AlertEveryoneInsideRangeTowardsPlayer(o.alertRange, o.alertTarget);
    ai->target = o.alertTarget;
    ai->AI_State_Chase();
}

void leaveDog(engine::GameObject& victim) {
    DogScript* dog = DogScript::Instance.get();
    if (!dog) return;
    if (dog->Target.get() == &victim) dog->Target = nullptr;
    if (DogSigth* sight = DogSigth::Instance.get(); sight && sight->DogTarget.get() == &victim)
        sight->DogTarget = nullptr;
    if (const CharacterStats* stats = victim.getComponent<CharacterStats>())
        forget(DogSigth::trackingTargets.get(), stats);
}

void count(engine::GameObject& victim, const ReportSoldierKill::Options& o) {
    EnemyCount* counter = EnemyCount::Instance.get();
    if (!counter || !counter->KillAllEnemies) return;
    if (o.guarded) {
        CharacterStats* stats = victim.getComponent<CharacterStats>();
        if (!stats || !stats->EnemyNotDied) return;
        stats->EnemyNotDied = false;
    }
    if (o.bossTest && counter->BossLevel && victim.name() != soldier::kBoss) return;
    --counter->Counter;
    if (engine::Text* text = counter->EnemyLeft.get())
        text->text = std::to_string(counter->Counter);
    const bool reached = o.threshold == ReportSoldierKill::Threshold::Below1
                             ? counter->Counter < 1
                             : counter->Counter <= 0;
    if (!reached) return;
    if (o.counterAction == ReportSoldierKill::CounterAction::ObjectivePanel) {
        counter->ActiveObjectivePanel();
    } else {
        counter->LevelCompleteOrNot();
    }
}

void leaveManager(EnemyAI& ai) {
    EnemiesManager* manager =
        ai.enManager ? ai.enManager.get() : EnemiesManager::instance.get().get();
    if (!manager) return;
    forget(manager->overrideUpdateOrder, &ai);
    forget(manager->toTick, &ai);
    forget(manager->AllEnemies, &ai);
}

engine::CapsuleCollider* capsuleOf(const engine::Ref<engine::GameObject>& obj) {
    return obj ? obj->getComponent<engine::CapsuleCollider>() : nullptr;
}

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
    for (const auto& obj : ai.AfterDeadCollider)
        if (engine::CapsuleCollider* capsule = capsuleOf(obj)) capsule->setEnabled(true);
}

}  // namespace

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

void ReportSoldierKill::run(engine::GameObject& victim, const Options& options) {
    for (int step = 1; step <= kSteps; ++step)
        if (options.steps & (1u << step)) runStep(step, victim, options);
}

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
                if (CoverBase* slot = attack->currentCoverPosition.get()) {
                    slot->occupied = false;
                    slot->backPos = false;
                }
            break;
        case kHideMarker:
            if (engine::Marker* marker = victim.getComponentInChildren<engine::Marker>(true))
                marker->setEnabled(false);
            break;
        case kLeaveDog:
            leaveDog(victim);
            break;
        case kLeaveFriendly:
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
            if (o.animatorFirst)
                if (auto* animator = victim.getComponent<engine::Animator>())
                    animator->setEnabled(true);
            if (stats) stats->KillCharacter();
            break;
        case kSwapColliders:
            if (ai) swapColliders(victim, *ai, o);
            break;
        default:
            break;
    }
}

}  // namespace game
