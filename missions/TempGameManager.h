// The level director of a mission scene: at wake it fixes the physics step and frame rate,
// switches on the mission's environment object and root, handles the player and sniper rigs
// by the mission's row and, a second later, places the player at the mission's start.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Material;
}

namespace game {

class TempGameManager : public engine::Behaviour<TempGameManager> {
public:
    static constexpr int kMissions = 30;
    static constexpr int kPlacedMissions = 20;       ///< 1 to 20 go through start transforms
    static constexpr float kFixedStep = 0.0167f;     ///< s
    static constexpr int kFrameRate = 30;            ///< frames per second asked for
    static constexpr float kActiveRange = 40;        ///< units, the soldiers' range after set-up
    static constexpr float kPlacementDelay = 1;      ///< s after wake
    static constexpr float kLongPlacementDelay = 2;  ///< s, mission 10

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
    std::vector<engine::Ref<engine::GameObject>> PlayerControls;  ///< not read
    /// World start positions of missions 21 to 30 (entries 20 to 29).
    std::vector<engine::Vec3> Player_Positions_AcordToLevel;
    /// Start transforms of missions 1 to 20 (entries 0 to 19).
    std::vector<engine::Ref<engine::GameObject>> PlayerStartingTransform;
    std::vector<std::shared_ptr<engine::Material>> Skybox_According_To_Level;  ///< not read
    // Environment objects: missions 1 to 20 use the first three, 21 to 30 all six.
    engine::Ref<engine::GameObject> Env1;
    engine::Ref<engine::GameObject> Env2;
    engine::Ref<engine::GameObject> Env3;
    engine::Ref<engine::GameObject> Env4;
    engine::Ref<engine::GameObject> Env5;
    engine::Ref<engine::GameObject> Env6;
    // Templates of the environment instantiations and their parents.
    engine::Ref<engine::GameObject> InstantiateEnv1;
    engine::Ref<engine::GameObject> InstantiateEnv2;
    engine::Ref<engine::GameObject> InstantiateEnv3;
    engine::Ref<engine::GameObject> InstantiateEnv4;
    engine::Ref<engine::GameObject> Env1Parent;
    engine::Ref<engine::GameObject> Env2Parent;
    engine::Ref<engine::GameObject> Env3Parent;
    engine::Ref<engine::GameObject> Env4Parent;
    /// Clear while the briefing runs: soldiers then run their AI at any distance.
    static engine::ClassWide<bool> CutsceneOver;
    bool WheelDust = false;                                        ///< not read
    std::vector<engine::Ref<engine::GameObject>> DirectionLights;  ///< not read
    engine::Ref<engine::GameObject> CamObj;                        ///< not read

    static constexpr int kLowEnemyBudget = 3;  ///< soldiers a cycle under enemyBudget()

    static void reflect(engine::Reflector<TempGameManager>& r);

    void awake() override;
    /// Switches on the mission root of "LevelSelected" (1 to 30); another number does nothing.
    void ActivateLevel();
    /// Places the player at the start of missions 1 to 20; called by name after the set-up.
    void RotatePlayer();
    /// The root of mission `n` (1 to kMissions), or null.
    engine::GameObject* level(int n) const;
    /// The environment object `n` (1 to 6), or null.
    engine::GameObject* environment(int n) const;
    /// The fields themselves, for scenes that fill them: `Level_n` (1 to kMissions) and
    /// `Envn` (1 to 6).
    engine::Ref<engine::GameObject>& levelField(int n);
    engine::Ref<engine::GameObject>& environmentField(int n);

    // Operations no part of the game calls; a scene may bind them.
    void SniperRotate();
    /// Lowers the enemy manager's budget to kLowEnemyBudget.
    void enemyBudget();
    void Env1Instantiation() { instantiateEnvironment(1); }
    void Env2Instantiation() { instantiateEnvironment(2); }
    void Env3Instantiation() { instantiateEnvironment(3); }
    void Env4Instantiation() { instantiateEnvironment(4); }

private:
    int mission() const;
    void setUpPlacedMission(int n);
    void setUpFixedMission(int n);
    void handOverMarkers();
    /// Entry `index` of the start transforms, or null with a warning naming the mission.
    engine::GameObject* startTransform(size_t index, int n) const;
    /// `rig`, or null with a warning naming the field and the mission.
    engine::GameObject* required(const engine::Ref<engine::GameObject>& rig, const char* field,
                                 int n) const;
    void instantiateEnvironment(int n);
};

}  // namespace game
