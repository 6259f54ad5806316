// The level director of a mission scene. For now the least the missions and the soldiers
// read of it: its class-wide reference, the briefing-over flag cleared at wake, the
// sniper-position rig and the mission roots, of which it switches on the one of the mission
// number; the rest of the set-up comes with the level flow.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class TempGameManager : public engine::Behaviour<TempGameManager> {
public:
    static constexpr int kMissions = 30;

    engine::Ref<engine::GameObject> Control;        ///< the player rig
    engine::Ref<engine::GameObject> ControlSniper;  ///< the sniper-position rig, or none
    static engine::ClassWide<engine::Ref<TempGameManager>> Instance;
    // The mission roots, one per mission number; any may be unset.
    engine::Ref<engine::GameObject> Level_1;
    engine::Ref<engine::GameObject> Level_2;
    engine::Ref<engine::GameObject> Level_3;
    engine::Ref<engine::GameObject> Level_4;
    engine::Ref<engine::GameObject> Level_5;
    engine::Ref<engine::GameObject> Level_6;
    engine::Ref<engine::GameObject> Level_7;
    engine::Ref<engine::GameObject> Level_8;
    engine::Ref<engine::GameObject> Level_9;
    engine::Ref<engine::GameObject> Level_10;
    engine::Ref<engine::GameObject> Level_11;
    engine::Ref<engine::GameObject> Level_12;
    engine::Ref<engine::GameObject> Level_13;
    engine::Ref<engine::GameObject> Level_14;
    engine::Ref<engine::GameObject> Level_15;
    engine::Ref<engine::GameObject> Level_16;
    engine::Ref<engine::GameObject> Level_17;
    engine::Ref<engine::GameObject> Level_18;
    engine::Ref<engine::GameObject> Level_19;
    engine::Ref<engine::GameObject> Level_20;
    engine::Ref<engine::GameObject> Level_21;
    engine::Ref<engine::GameObject> Level_22;
    engine::Ref<engine::GameObject> Level_23;
    engine::Ref<engine::GameObject> Level_24;
    engine::Ref<engine::GameObject> Level_25;
    engine::Ref<engine::GameObject> Level_26;
    engine::Ref<engine::GameObject> Level_27;
    engine::Ref<engine::GameObject> Level_28;
    engine::Ref<engine::GameObject> Level_29;
    engine::Ref<engine::GameObject> Level_30;
    // What the level flow's set-up reads: where missions 1 to 20 put the player (20 entries)
    // and the environment objects of those missions; the least director leaves them alone.
    std::vector<engine::Ref<engine::GameObject>> PlayerStartingTransform;
    engine::Ref<engine::GameObject> Env1;
    engine::Ref<engine::GameObject> Env2;
    engine::Ref<engine::GameObject> Env3;

    /// Clear while the briefing runs: soldiers then run their AI at any distance.
    static engine::ClassWide<bool> CutsceneOver;

    static constexpr int kLowEnemyBudget = 3;  ///< soldiers a cycle under enemyBudget()

    static void reflect(engine::Reflector<TempGameManager>& r);

    void awake() override;
    /// Switches on the mission root of "LevelSelected" (1 to 30); another number does nothing.
    void ActivateLevel();
    /// The root of mission `n` (1 to kMissions), or null.
    engine::GameObject* level(int n) const;
    /// Lowers the enemy manager's budget to kLowEnemyBudget; a scene may bind it.
    void enemyBudget();
};

}  // namespace game
