// The reinforcement spawner of a mission scene: the wave a soldier calls when it first
// sights its target, soldier after soldier at the points of that soldier's record. It acts
// on soldiers, so it lives with them.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class EnemyAI;

class InstantiatingEnemies : public engine::Behaviour<InstantiatingEnemies> {
public:
    static engine::ClassWide<engine::Ref<InstantiatingEnemies>> Instance;
    static constexpr int kFullAlert = 100;

    engine::Ref<engine::GameObject> InstantiateEnemyObj;  ///< the soldier template
    engine::Ref<EnemyAI> EnemyRef;  ///< the soldier whose record is being used

    static void reflect(engine::Reflector<InstantiatingEnemies>& r);

    void start() override { Instance = this; }
    /// Starts the wave of EnemyRef's record; does nothing without EnemyRef.
    void InstantiateEnemiesFunc();
    engine::Routine Instantiating();

private:
    engine::Ref<engine::GameObject> EnemyObj;  ///< the soldier spawned last
};

}  // namespace game
