// A second, simpler ticker: ticks the soldiers among its children at a fixed interval,
// whatever the enemy manager does with them.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace game {

class EnemyAI;

class EnemyAI_Optimization : public engine::Behaviour<EnemyAI_Optimization> {
public:
    static constexpr float kFirstDelay = 1;    ///< s from the scene's start to the first tick
    static constexpr float kInterval = 0.03f;  ///< s between ticks

    std::vector<engine::Ref<EnemyAI>> Enemies;  ///< the soldiers among its children

    static void reflect(engine::Reflector<EnemyAI_Optimization>& r);

    void start() override;
    void startCor();
    /// Ticks every collected soldier that still exists, every kInterval, while active.
    engine::Routine TickEnemies();
};

}  // namespace game
