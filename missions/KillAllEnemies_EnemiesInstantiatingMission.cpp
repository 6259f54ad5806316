/*
 * Runs the mission from a delayed start, a wave routine and a per-frame check that share Index and
 * spawning_. start() sets up the timer and books StartInstantiation(), which switches the scene's
 * objects and starts wave 0. The routine spawns the soldiers of the wave at Index with waits
 * between them and moves Index on when it is done. update() sees that, waits until no enemy is
 * left, and starts the next wave, loops or books the completion. Each spawned soldier goes through
 * alert(), which hands it its target and its first state.
 */
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"

#include <algorithm>
#include <cmath>

#include "combat/DamageManager.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"
#include "enemies/PlayerSide.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/MissionNames.h"
#include "missions/TempGameManager.h"
#include "missions/TimerClass.h"

namespace game {

engine::ClassWide<engine::Ref<KillAllEnemies_EnemiesInstantiatingMission>>
    KillAllEnemies_EnemiesInstantiatingMission::Instance;

namespace {
constexpr const char* kStartInstantiation = "StartInstantiation";
}  // namespace

using Mission = KillAllEnemies_EnemiesInstantiatingMission;

// start() and update() book StartInstantiation and GameComplete by name, so the names registered
// here must stay the same as those passed to invoke(); both sides use the same constants.
void Mission::reflect(engine::Reflector<Mission>& r) {
    r.method(kStartInstantiation, &Mission::StartInstantiation)
        .method("KillAllEnemiesInstantiateFunc", &Mission::KillAllEnemiesInstantiateFunc)
        .method("KillAllEnemiesInstantiating", &Mission::KillAllEnemiesInstantiating)
        .method(method::kGameComplete, &Mission::GameComplete)
        .field("Index", &Mission::Index)
        .field("Loop", &Mission::Loop)
        .field("Alert", &Mission::Alert);
}

const Mission::TargetRow* Mission::targetRow(std::string_view name) {
    for (const TargetRow& row : kTargets)
        if (row.name == name) return &row;
    return nullptr;
}

void Mission::start() {
    setUpTimer();
    Instance = this;
    invoke(kStartInstantiation, kStartDelay);
}

void Mission::setUpTimer() {
    // Without a target this default row stands: mode PointForEnemies2, 50 s and no bar.
    const TargetRow* row = &kNoTarget;
    if (engine::GameObject* target = TargetOtherThenPlayer.get()) {
        row = targetRow(target->name());
        // Returning here also leaves the timer object as it is, on or off, with its own time.
        if (!row) return;  // another target: the timer is the scene's own business
        if (row->bar != TargetRow::Bar::Untouched) {
            if (BarGameOverAndComplete) {
                BarGameOverAndComplete->setActive(true);
            } else if (row->bar == TargetRow::Bar::Required) {
                log().warning("{0}: the target \"{1}\" needs a mission bar; none is shown",
                              gameObject().name(), target->name());
            }
        }
    }
    engine::GameObject* timerObj = Timer.get();
    if (!timerObj) return;
    // Switched on before the component is looked up, so an object without a TimerClass is still on
    // afterwards.
    timerObj->setActive(true);
    TimerClass* timer = timerObj->getComponent<TimerClass>();
    if (!timer) {
        log().warning("{0}: its timer \"{1}\" has no TimerClass; the mission is untimed",
                      gameObject().name(), timerObj->name());
        return;
    }
    switch (row->mode) {
        case TargetRow::Mode::HostageRescue:
            timer->HostageRescue = true;
            break;
        case TargetRow::Mode::PointForEnemies:
            timer->PointForEnemies = true;
            break;
        case TargetRow::Mode::PointForEnemies2:
            timer->PointForEnemies2 = true;
            break;
    }
    // The table's time replaces the one set in the scene: a timer placed with 7 s runs 130 s for a
    // hostage.
    timer->time = row->time;
}

void Mission::StartInstantiation() {
    showSniperHealth();
    // Off comes before on, so an object in both lists ends up on. Unset entries are passed over.
    for (const auto& obj : DisablingObjects)
        if (obj) obj->setActive(false);
    for (const auto& obj : EnablingObjects)
        if (obj) obj->setActive(true);
    // The routine takes its wave from Index, so this must come before the call below.
    Index = 0;
    KillAllEnemiesInstantiateFunc();
    EnemyAI::ActiveRange = kActiveRange;
}

// Goes from the director to its rig, the rig's damage receiver and that receiver's bar, and gives
// up at the first missing link; the caller carries on with the waves either way.
void Mission::showSniperHealth() {
    const TempGameManager* director = TempGameManager::Instance.get();
    engine::GameObject* rig = director ? director->ControlSniper.get() : nullptr;
    if (!director) {
        // A yard that places its soldiers itself has no director and no sniper rig to show.
        log().info("{0}: no level director; no sniper-position health bar", gameObject().name());
        return;
    }
    if (!rig) {
        log().warning("{0}: the level director has no sniper-position rig; its health bar stays",
                      gameObject().name());
        return;
    }
    DamageManager* receiver = rig->getComponent<DamageManager>();
    // Children are searched only when the rig itself has no receiver. A receiver on the rig
    // without a bar is not replaced by a child's.
    if (!receiver) receiver = rig->getComponentInChildren<DamageManager>(true);
    engine::GameObject* bar = receiver ? receiver->HealthBar.get() : nullptr;
    if (!bar) {
        log().warning(
            "{0}: the sniper-position rig \"{1}\" has no damage receiver with a health "
            "bar",
            gameObject().name(), rig->name());
        return;
    }
    // Written both ways: with the flag clear, a bar that was showing goes off.
    bar->setActive(ActiveSniperHealth);
}

void Mission::KillAllEnemiesInstantiateFunc() {
    // One wave at a time: a second routine for the wave still spawning would spawn it twice
    // and skip the next.
    if (spawning_) return;
    startRoutine(KillAllEnemiesInstantiating());
}

// Reads the class-wide TimerClass instance, not the Timer field. No instance means an untimed
// mission, which does not lapse.
bool Mission::timerLapsed() const {
    const TimerClass* timer = TimerClass::Instance.get();
    return timer && timer->time <= 0;
}

bool Mission::noEnemyLeft() const {
    // No manager: no soldier has started since the scene began, so none is left either (a
    // wave that spawned nothing must not hold the next one for good).
    const EnemiesManager* manager = EnemiesManager::instance.get();
    if (!manager) return true;
    // The list can hold references to soldiers already destroyed; those test false, so a list of
    // nothing else counts as empty.
    return std::none_of(manager->AllEnemies.begin(), manager->AllEnemies.end(),
                        [](const engine::Ref<EnemyAI>& ai) { return bool(ai); });
}

// The timer is checked once, before the first soldier, so a wave already under way is finished
// even if the time runs out meanwhile. Index moves on after the last wait, so a wave cut short
// leaves it where it was.
engine::Routine Mission::KillAllEnemiesInstantiating() {
    if (timerLapsed()) co_return;
    const size_t wave = size_t(std::max(Index, 0));
    // Index is left alone here. With no waves it stays 0, and since update() acts from 1 upwards,
    // an empty list neither completes nor loops the mission.
    if (wave >= enemiesInstantiation.size()) {
        // No waves at all is a mission whose soldiers stand in the scene already.
        if (!firstTime(kNoWave)) co_return;
        if (enemiesInstantiation.empty())
            log().info("{0}: no waves to spawn", gameObject().name());
        else
            log().warning("{0}: no wave {1} to spawn", gameObject().name(), wave);
        co_return;
    }
    // Cleared however the routine ends (the object going inactive ends it too).
    struct Spawning {
        // A Ref and not a plain pointer, because the routine may be torn down when the mission
        // object is already gone.
        engine::Ref<Mission> self;
        ~Spawning() {
            if (self) self->spawning_ = false;
        }
    } guard{engine::Ref<Mission>(this)};
    // Covers the waits between soldiers too, when those spawned so far may all be dead and
    // noEnemyLeft() is true with the wave unfinished.
    spawning_ = true;
    if (enemiesInstantiation[wave].PositionsOfInstantiation.empty() && firstTime(kNoPoints))
        log().warning("{0}: wave {1} has no spawn points", gameObject().name(), wave);
    // The record is read again at every step: the scene may change the list meanwhile.
    for (size_t i = 0; wave < enemiesInstantiation.size() &&
                       i < enemiesInstantiation[wave].PositionsOfInstantiation.size();
         ++i) {
        const EnemiesInstantiation& record = enemiesInstantiation[wave];
        float wait = record.DelayBetweenInstantation;
        // The finite check is needed for NaN, which would pass a plain test for below zero.
        if (!std::isfinite(wait) || wait < 0) {
            if (firstTime(kBadDelay))
                log().warning("{0}: wave {1} has a delay that is not a time; none is waited",
                              gameObject().name(), wave);
            wait = 0;
        }
        if (const engine::GameObject* point = record.PositionsOfInstantiation[i].get()) {
            spawn(*point);
        } else if (firstTime(kUnsetPoint)) {
            log().warning("{0}: wave {1} spawn point {2} is not set", gameObject().name(), wave, i);
        }
        // Waited after the last soldier as well, and after a point that gave none: two points 0.5
        // s apart make a wave of 1 s.
        co_await engine::WaitSeconds{wait};
    }
    // Reached whether or not the soldiers could be spawned, so a wave with bad content does not
    // hold up the ones after it.
    ++Index;
}

// Steps first and then reads, so with three templates the slots run 1, 2, 0, 1. The counter is not
// reset between waves or loops, and an unset template still uses up its turn.
std::optional<size_t> Mission::nextTemplate() {
    if (InstantiateEnemyObj.empty()) {
        if (firstTime(kNoTemplates))
            log().warning("{0}: no soldier templates; nothing spawned", gameObject().name());
        return std::nullopt;
    }
    ++counter;
    // The size is read at each call, so a list that has become shorter wraps to 0 instead of being
    // read past its end.
    if (counter >= int(InstantiateEnemyObj.size())) counter = 0;
    return size_t(counter);
}

bool Mission::spawn(const engine::GameObject& point) {
    const std::optional<size_t> slot = nextTemplate();
    if (!slot) return false;
    const engine::GameObject* templ = InstantiateEnemyObj[*slot].get();
    if (!templ) {
        if (firstTime(kUnsetTemplate))
            log().warning("{0}: soldier template {1} is not set", gameObject().name(), *slot);
        return false;
    }
    EnemiesManager::RunUpdate = false;
    engine::GameObject& soldier =
        engine().instantiate(*templ, point.transform().position(), engine::Quat::identity());
    // Takes the point's local rotation, not its world one.
    soldier.transform().setLocalRotation(point.transform().localRotation());
    EnemyObj = &soldier;
    if (const engine::GameObject* hud = SimpleEnemyHUD.get()) {
        // The position given here does not last: after the marker is parented, its local position
        // is overwritten, so it sits above the soldier wherever the mission object stands.
        engine::GameObject& marker = engine().instantiate(*hud, gameObject().transform().position(),
                                                          engine::Quat::identity());
        marker.setParent(&soldier, true);
        marker.transform().setLocalPosition({0, kMarkerHeight, 0});
    }
    alert(soldier);
    return true;
}

// An assigned target decides alone: if it has no CharacterStats the result is null, with no fall
// back to the player's rig or the gunner. Otherwise the rig goes before the gunner.
CharacterStats* Mission::targetFor() const {
    if (const engine::GameObject* target = TargetOtherThenPlayer.get())
        return target->getComponent<CharacterStats>();
    if (CharacterStats* rig = PlayerSide::rig(engine())) return rig;
    if (const engine::GameObject* gunner = ifMachineGunner.get())
        return gunner->getComponent<CharacterStats>();
    return nullptr;
}

// Each part is checked on its own, so a soldier lacking one still gets what the others allow.
void Mission::alert(engine::GameObject& soldier) {
    EnemyAI* ai = soldier.getComponent<EnemyAI>();
    CharacterStats* stats = soldier.getComponent<CharacterStats>();
    engine::Animator* animator = soldier.getComponent<engine::Animator>();
    if ((!ai || !stats || !animator) && firstTime(kSoldierParts))
        log().warning("{0}: the soldier \"{1}\" lacks {2}; its alert is skipped",
                      gameObject().name(), soldier.name(),
                      !ai      ? "EnemyAI"
                      : !stats ? "CharacterStats"
                               : "an animator");
    if (!Alert) {
        // Cleared explicitly, so that an alert saved in the template does not carry over.
        if (stats) stats->alert = false;
        if (animator) animator->setBool(soldier::kAlert, false);
        return;
    }
    if (ai) {
        CharacterStats* target = targetFor();
        if (const engine::GameObject* obj = TargetOtherThenPlayer.get()) {
            ai->TargetOtherthenPlayer = true;
            // A target that runs an EnemyAI itself is a soldier too, and sets this flag as well.
            if (obj->getComponent<EnemyAI>()) ai->DetectFriendlyPlayer = true;
        } else if (!target && ifMachineGunner && firstTime(kGunner)) {
            log().warning("{0}: the gunner \"{1}\" has no CharacterStats; soldiers get no target",
                          gameObject().name(), ifMachineGunner->name());
        }
        // May be null. It is written before the state change, so the target is in place when the
        // chase begins.
        ai->target = target;
        ai->ChangeAIBehaviour(method::kAIStateChase, 0);
    }
    if (stats) {
        stats->alert = true;
        stats->alertLevel = kFullAlert;
        stats->run = true;
    }
    if (animator) animator->setBool(soldier::kAlert, true);
}

// Tests and sets the problem's bit in one go. Callers put it last in their conditions, so the bit
// is used up only when the problem is really there.
bool Mission::firstTime(Problem p) {
    const bool first = !(logged_ & p);
    logged_ |= p;
    return first;
}

void Mission::update() {
    // Index of at least 1 means a wave has finished. With two waves, Index 1 leads to the second
    // and Index 2 to the end.
    if (!spawning_ && Index >= 1 && noEnemyLeft()) {
        if (Index < int(enemiesInstantiation.size())) {
            // A lapsed timer stops the waves: its routine would end at once every frame.
            if (!timerLapsed()) {
                InstantiateEnemies = true;
                KillAllEnemiesInstantiateFunc();
            }
        } else {
            // Back to 0 first: a loop then finds wave 0, and without one the outer condition fails
            // from the next frame on, so the completion is booked once and not every frame.
            Index = 0;
            if (Loop) {
                if (!timerLapsed()) KillAllEnemiesInstantiateFunc();
            } else if (DoNotCompleteAfterKillingAllEnemiesInSniperModeOfDestroyingTarget) {
                invoke(method::kGameComplete, kCompleteDelay);
            }
        }
    }
    // Repeated every frame because the range is class-wide and a soldier's start writes its own
    // value over it.
    EnemyAI::ActiveRange = kActiveRange;
}

void Mission::GameComplete() {
    if (GameOverAndCompleteHandler* end = GameOverAndCompleteHandler::Instance.get())
        end->GameCompleteFunc();
    else
        log().warning("{0}: no level-end handler to complete the mission", gameObject().name());
}

}  // namespace game
