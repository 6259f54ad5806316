// The level director of a mission scene. For now the least the soldiers read of it: the
// briefing-over flag, its class-wide reference and the sniper-position rig; setting up the
// mission itself comes with the missions.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class TempGameManager : public engine::Behaviour<TempGameManager> {
public:
    static engine::ClassWide<engine::Ref<TempGameManager>> Instance;
    /// Clear while the briefing runs: soldiers then run their AI at any distance.
    static engine::ClassWide<bool> CutsceneOver;

    engine::Ref<engine::GameObject> ControlSniper;  ///< the sniper-position rig, or none

    static constexpr int kLowEnemyBudget = 3;  ///< soldiers a cycle under enemyBudget()

    static void reflect(engine::Reflector<TempGameManager>& r);

    void awake() override;
    /// Lowers the enemy manager's budget to kLowEnemyBudget; a scene may bind it.
    void enemyBudget();
};

}  // namespace game
