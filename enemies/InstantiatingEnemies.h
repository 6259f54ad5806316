// The reinforcement spawner of a mission scene: the wave a soldier calls when it first
// sights its target, or a spawn zone the player walked into, soldier after soldier at the
// points of that caller's record. It acts on soldiers, so it lives with them.
#pragma once

#include "enemies/EnemiesInstantiation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class CharacterStats;
class CollissionEnemyInstantiation;
class EnemyAI;
class KillAllEnemies_EnemiesInstantiatingMission;

class InstantiatingEnemies : public engine::Behaviour<InstantiatingEnemies> {
public:
    static engine::ClassWide<engine::Ref<InstantiatingEnemies>> Instance;
    static constexpr int kFullAlert = 100;

    engine::Ref<engine::GameObject> InstantiateEnemyObj;  ///< the soldier template
    engine::Ref<EnemyAI> EnemyRef;  ///< the soldier whose record is being used
    engine::Ref<CollissionEnemyInstantiation> colEnemyInstantiation;  ///< the zone's, alike
    engine::Ref<KillAllEnemies_EnemiesInstantiatingMission> enemiesInstantiation;  ///< not read

    static void reflect(engine::Reflector<InstantiatingEnemies>& r);

    void start() override { Instance = this; }
    /// Starts the wave of EnemyRef's record; does nothing without EnemyRef.
    void InstantiateEnemiesFunc();
    /// Starts the wave of colEnemyInstantiation's record; nothing without it.
    void ColInstantiateEnemiesFunc();
    engine::Routine Instantiating();
    engine::Routine ColInstantiating();

    /// Whom spawned soldiers hunt: the player rig, else the mission's mounted-gun gunner;
    /// null (logged on `by`) when neither exists.
    static CharacterStats* spawnTarget(const engine::Component& by);
    /// A spawned soldier made to hunt `target` (kept when null) at full alert.
    static void alertSpawned(engine::GameObject& soldier, CharacterStats* target, bool run);

private:
    /// One soldier at each point of `record`, its delay after each. The record is the
    /// caller's as it was at the hand-over: a later hand-over has its own.
    engine::Routine wave(EnemiesInstantiation record);

    engine::Ref<engine::GameObject> EnemyObj;  ///< the soldier spawned last
    bool templateLogged_ = false;
};

}  // namespace game
