// "MissionYard": the level director's scene. A flat yard with the director's twenty start
// transforms in a row, the six environment patches it switches, the player rig under
// "Rigs" as "Control" and the sniper rig's placeholder beside it; kill-all roots for a few
// mission numbers, each one wave of soldiers coming at the start transform around a bomb,
// and the small scene components (snow-or-hill switch, re-parenting, props' culling).
// Its layout constants and mission rows are what the tests check.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/math/Vec.h"
#include "missions/MissionNames.h"

namespace engine {
class Scene;
class SceneRegistry;
}  // namespace engine

namespace content::missions {

inline constexpr const char* kMissionYard = "MissionYard";

inline constexpr const char* kRigs = "Rigs";
inline constexpr const char* kControl = "Control";
inline constexpr const char* kControlSniper = "ControlSniper";
inline constexpr const char* kBomb = "Bomb";
inline constexpr const char* kLackFixerObj = "LackFixer";
inline constexpr const char* kStaticProps = "Static";

inline constexpr int kYardStarts = 20;         ///< start transforms of missions 1 to 20
inline constexpr int kYardPositions = 30;      ///< positions list, entries 20 to 29 used
inline constexpr float kStartSpacing = 3;      ///< m along x between start transforms
inline constexpr float kStartZ = 20;           ///< m, start transforms face +z from here
inline constexpr float kPositionZ = -20;       ///< m, the positions of missions 21 to 30
inline constexpr float kWaveAhead = 25;        ///< m from a mission's start to its bomb
inline constexpr float kYardWaveDelay = 0.2f;  ///< s between the wave's soldiers
inline constexpr int kEnvironments = 6;

/// Start transform i: "PlayerStartingTransform_i".
engine::Vec3 startTransformAt(int i);
/// Entry i of the director's position list.
engine::Vec3 positionAt(int i);
std::string startTransformName(int i);
/// The root's object name of a mission: "Level_14".
std::string yardRootName(int level);

/// A kill-all mission of the yard.
struct YardMission {
    int level;
    int start;                ///< the start transform its row places the rig at
    std::string_view target;  ///< empty: none (the controller's 50 s row)
};
inline constexpr YardMission kYardMissions[] = {
    {2, 1, {}}, {6, 5, {}}, {10, 10, game::object::kPointForEnemies}, {14, 13, {}}, {20, 19, {}},
};
/// The row of `level`, or none.
const YardMission* yardMission(int level);
/// Where a mission's bomb lies: kWaveAhead ahead of its start transform.
engine::Vec3 bombAt(const YardMission& m);

/// Builds the yard into `scene`; a test may register it under another name.
void buildMissionYard(engine::Scene& scene);
void registerMissionYard(engine::SceneRegistry& registry);

}  // namespace content::missions
