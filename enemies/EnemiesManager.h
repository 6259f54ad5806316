// The enemy manager of a mission scene: every enemy soldier, ticked a budgeted few a cycle in
// turn plus the override list of soldiers that must not wait, the attack-shout decision once a
// cycle, and the freeze around the action camera.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/core/Routine.h"
#include "engine/core/math/Vec.h"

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

    static constexpr int kDefaultBudget = 5;  ///< entries looked at a cycle

    engine::Ref<EnemiesManager> Instance;  ///< itself, once the scene has started
    std::vector<engine::Ref<EnemyAI>>
        AllEnemies;  ///< every enemy soldier started; may hold gone ones
    std::vector<engine::Ref<EnemyAI>> overrideUpdateOrder;  ///< ticked every cycle
    std::vector<engine::Ref<EnemyAI>> toTick;               ///< chosen in this cycle
    int enemyIndex = 0;                ///< where the next selection continues in AllEnemies
    int enemyBudget = kDefaultBudget;  ///< entries of AllEnemies one cycle looks at; <= 0: none
    bool AttackSoundOrNot = false;     ///< the last pass had two or more soldiers engaged
    bool StartSound = true, NoEnemyAlert = false;  ///< shout bookkeeping

    static void reflect(engine::Reflector<EnemiesManager>& r);

    /// The scene's manager, made on an object named "Enemy Manager" when it has none.
    static EnemiesManager& GetInstance(engine::Engine& e);

    void awake() override { instance = this; }
    void start() override;

    /// The cycle: selection, shout decision, then the tick pass; repeats while active.
    engine::Routine myUpdate();
    /// The tick pass of one cycle; ends a frame after its ticks.
    engine::Routine Ticking();

    /// One cycle's work before its tick pass: drops gone entries, selects within the budget
    /// and decides the shouts.
    void Select();
    /// The ticks of one pass (the pass without its frame's wait).
    void TickPass();
    /// True when any soldier has a target; also stored in NoEnemyAlert.
    bool ActiveSound();
    void enableSound() { StartSound = true; }
    void setBudget(int budget) { enemyBudget = budget; }

    /// Stops every soldier: no ticks, animators still, navigation agents off.
    void FreezeEnemies();
    /// Undoes FreezeEnemies.
    void UnFreezeEnemies();

private:
    /// The point soldiers' range is measured from; false when there is none.
    bool referencePoint(engine::Vec3& out);
    void dropGone();
    bool budgetLogged_ = false;
};

}  // namespace game
