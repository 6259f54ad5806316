// The enemy manager of a mission scene: every enemy soldier, the override and tick lists and
// the freeze around the action camera. For now the lists, the freeze, the manager made on
// first use and one tick of every listed soldier a frame; the budgeted cycle comes later.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace engine {
class Engine;
}

namespace game {

class EnemyAI;

class EnemiesManager : public engine::Behaviour<EnemiesManager> {
public:
    /// The manager of the scene; made by GetInstance when there is none.
    static engine::ClassWide<engine::Ref<EnemiesManager>> instance;
    /// False: the next tick pass skips the override list once.
    static engine::ClassWide<bool> RunUpdate;

    std::vector<engine::Ref<EnemyAI>>
        AllEnemies;  ///< every enemy soldier started; may hold gone ones
    std::vector<engine::Ref<EnemyAI>> overrideUpdateOrder;  ///< ticked every cycle
    std::vector<engine::Ref<EnemyAI>> toTick;               ///< chosen in this cycle
    int enemyBudget = 5;  ///< entries of AllEnemies one cycle looks at

    /// The scene's manager, made on an object named "Enemy Manager" when it has none.
    static EnemiesManager& GetInstance(engine::Engine& e);

    void awake() override { instance = this; }
    /// Ticks every soldier of AllEnemies that still exists, once.
    void update() override;
    /// Stops every soldier: no ticks, animators still, navigation agents off.
    void FreezeEnemies();
};

}  // namespace game
