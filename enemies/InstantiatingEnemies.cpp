/*
 * Spawns soldiers one spawn point at a time, with a pause after each, and sends them straight into
 * a chase. A caller fills EnemyRef or colEnemyInstantiation first and then calls the matching
 * function; its coroutine runs the shared wave on that source's record and afterwards clears the
 * reference. Choosing the target and alerting the soldier are separate steps that take what they
 * need as arguments.
 */
#include "enemies/InstantiatingEnemies.h"

#include "enemies/CharacterStats.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"
#include "enemies/PlayerSide.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "missions/CollissionEnemyInstantiation.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"

namespace game {

engine::ClassWide<engine::Ref<InstantiatingEnemies>> InstantiatingEnemies::Instance;

void InstantiatingEnemies::reflect(engine::Reflector<InstantiatingEnemies>& r) {
    r.method("InstantiateEnemiesFunc", &InstantiatingEnemies::InstantiateEnemiesFunc)
        .method("ColInstantiateEnemiesFunc", &InstantiatingEnemies::ColInstantiateEnemiesFunc);
}

void InstantiatingEnemies::InstantiateEnemiesFunc() {
    startRoutine(Instantiating());
}

void InstantiatingEnemies::ColInstantiateEnemiesFunc() {
    startRoutine(ColInstantiating());
}

engine::Routine InstantiatingEnemies::Instantiating() {
    // Remembers which source this run began with, because the field can be pointed at another one
    // while the wave waits.
    const engine::Ref<EnemyAI> source = EnemyRef;
    if (!source) co_return;
    co_await startRoutine(wave(source->enemiesInstantiation));
    // A newer hand-over owns the reference now; it clears it itself.
    if (EnemyRef.get() == source.get()) EnemyRef = nullptr;
}

engine::Routine InstantiatingEnemies::ColInstantiating() {
    const engine::Ref<CollissionEnemyInstantiation> source = colEnemyInstantiation;
    if (!source) co_return;
    co_await startRoutine(wave(source->enemiesInstantiation));
    if (colEnemyInstantiation.get() == source.get()) colEnemyInstantiation = nullptr;
}

// The record is taken by value, so the coroutine keeps its own list and delay across its waits,
// whatever happens to the source meanwhile.
engine::Routine InstantiatingEnemies::wave(EnemiesInstantiation record) {
    // A negative delay counts as none: -1 gives 0, while 2.5 stays 2.5.
    const float wait = record.DelayBetweenInstantation > 0 ? record.DelayBetweenInstantation : 0;
    for (size_t i = 0; i < record.PositionsOfInstantiation.size(); ++i) {
        const engine::GameObject* point = record.PositionsOfInstantiation[i].get();
        // Fetched anew in each round, since the template may be set or go away during a wait.
        const engine::GameObject* templ = InstantiateEnemyObj.get();
        if (!templ && !templateLogged_) {
            log().warning("{0}: no soldier template; the reinforcements are skipped",
                          gameObject().name());
            // A member rather than a local, so the warning comes once for this component and not
            // once per point or wave.
            templateLogged_ = true;
        }
        if (!point)
            log().warning("{0}: spawn point {1} is not set; skipped", gameObject().name(), i);
        if (point && templ) {
            EnemiesManager::RunUpdate = false;
            engine::GameObject& soldier = engine().instantiate(
                *templ, point->transform().position(), engine::Quat::identity());
            EnemyObj = &soldier;
            alertSpawned(soldier, spawnTarget(*this), true);
        }
        // Skipped points wait too, as does the last one: three points at 2 s with the middle one
        // unset spawn at 0 and 4 s, and the wave ends at 6 s.
        co_await engine::WaitSeconds{wait};
        EnemyObj = nullptr;
    }
}

// Prefers the player's rig, then the mission's machine gunner if it has stats; null tells
// alertSpawned to leave the soldier's target alone.
CharacterStats* InstantiatingEnemies::spawnTarget(const engine::Component& by) {
    engine::Engine& e = by.engine();
    if (CharacterStats* rig = PlayerSide::rig(e)) return rig;
    if (const auto* mission = KillAllEnemies_EnemiesInstantiatingMission::Instance.get())
        if (const engine::GameObject* gunner = mission->ifMachineGunner.get())
            if (auto* stats = gunner->getComponent<CharacterStats>()) return stats;
    by.log().warning("{0}: no player rig; the spawned soldier keeps its target",
                     by.gameObject().name());
    return nullptr;
}

void InstantiatingEnemies::alertSpawned(engine::GameObject& soldier, CharacterStats* target,
                                        bool run) {
    if (EnemyAI* ai = soldier.getComponent<EnemyAI>()) {
        // Set before the change to the chase state, so the new target is already in place when
        // that call is made.
        if (target) ai->target = target;
        ai->ChangeAIBehaviour(method::kAIStateChase, 0);
    }
    if (auto* stats = soldier.getComponent<CharacterStats>()) {
        stats->alert = true;
        stats->alertLevel = kFullAlert;
        if (run) stats->run = true;
    }
    // Without run the soldier is still alerted and chases, but its stats' run flag and this
    // animator flag stay as they were.
    if (run)
        if (auto* anim = soldier.getComponent<engine::Animator>())
            anim->setBool(soldier::kAlert, true);
}

}  // namespace game
