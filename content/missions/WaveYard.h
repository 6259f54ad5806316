// "WaveYard": the kill-all missions on one walled lane. The rig stands at one end facing
// down it; the level director switches on the mission root of "LevelSelected", whose
// briefing hands over to its controller, and two waves of soldiers come from the far end.
// Its layout constants and mission rows are what the tests check.
#pragma once

#include <string>
#include <string_view>

#include "enemies/EnemyNames.h"
#include "engine/core/math/Vec.h"
#include "missions/MissionNames.h"

namespace engine {
class SceneRegistry;
}

namespace content::missions {

inline constexpr const char* kWaveYard = "WaveYard";

inline constexpr float kLaneLength = 30;  ///< m, from the rig's end wall to the far one
inline constexpr float kLaneWidth = 8;    ///< m between the side walls
inline constexpr float kRigZ = 1.5f;      ///< m from the near wall; the rig faces +Z
/// The low wall across the lane in front of the rig: the soldiers stop behind it, where the
/// path towards the rig ends, in its line of fire; the rig shoots over it.
inline constexpr float kBarrierZ = kRigZ + 2.5f;  ///< m, its middle
inline constexpr float kBarrierHeight = 1.1f;     ///< m
inline constexpr float kWaveDelay = 0.5f;         ///< s between the soldiers of a wave
inline constexpr int kStartTransforms = 20;  ///< the director's start transforms, all the rig's

inline constexpr std::string_view kCrate = "Crate";  ///< a target the table does not name

inline constexpr const char* kTemplateA = "Soldier A";  ///< template 0
inline constexpr const char* kTemplateB = "Soldier B";  ///< template 1

/// A spawn point at the far end, facing the rig: on the lane's middle line, one behind the
/// other, so that a soldier that holds its ground there stands in the rig's line of fire.
struct SpawnPoint {
    const char* name;
    engine::Vec2 at;  ///< m: across the lane, and from the near wall
};
inline constexpr float kSpawnZ = kLaneLength - 3;  ///< m, the first row
inline constexpr SpawnPoint kWave0[] = {{"Wave0_0", {-0.3f, kSpawnZ}},
                                        {"Wave0_1", {0.3f, kSpawnZ - 1.5f}}};
inline constexpr SpawnPoint kWave1[] = {{"Wave1_0", {-0.3f, kSpawnZ}},
                                        {"Wave1_1", {0, kSpawnZ - 1.5f}},
                                        {"Wave1_2", {0.3f, kSpawnZ - 3}}};

/// One mission of the yard, by "LevelSelected" (numbers whose director row keeps the rig on).
struct MissionRow {
    int level;
    std::string_view target;  ///< the target object's name; empty: none
    engine::Vec3 targetAt;    ///< m, where the target stands
    bool bar = false;         ///< a mission bar on the root
    bool loop = false;        ///< the waves start again after the last
    float ownTimer = 0;       ///< s: the root's timer runs from the scene start (no mode); 0: none
    bool tanks = false;       ///< a tank counter over three placeholder tanks
    const char* briefing = "";  ///< the briefing's one line
};
inline constexpr MissionRow kMissions[] = {
    {.level = 2,
     .target = {},
     .targetAt = {},
     .briefing = "Two waves come down the lane. Hold it until the last soldier falls."},
    {.level = 3,
     .target = game::object::kPointForEnemies,
     .targetAt = {0, 0, kRigZ + 4},
     .briefing = "Keep the soldiers off the point in front of you for 30 seconds."},
    {.level = 4,
     .target = game::soldier::kProtectedSoldier,
     .targetAt = {2, 0, kRigZ + 0.5f},
     .bar = true,
     .briefing = "Cover the soldier beside you for 80 seconds."},
    {.level = 6,
     .target = game::soldier::kHostage,
     .targetAt = {0, 0, kRigZ - 1},
     .bar = true,
     .briefing = "Guard the hostage behind you for 130 seconds."},
    {.level = 7,
     .target = game::object::kSecondFriendlySoldier,
     .targetAt = {-2, 0, kRigZ + 0.5f},
     .bar = true,
     .briefing = "Cover the soldier beside you for 100 seconds."},
    {.level = 9,
     .target = game::object::kPointForEnemies2,
     .targetAt = {0, 0, kRigZ + 4},
     .briefing = "Hold the point for 60 seconds, then clear the lane."},
    {.level = 12,
     .target = kCrate,
     .targetAt = {-2.5f, 0, kRigZ + 3},
     .ownTimer = 20,
     .briefing = "The soldiers are after the crate. Stop them."},
    {.level = 14,
     .target = {},
     .targetAt = {},
     .loop = true,
     .tanks = true,
     .briefing = "The waves keep coming. Hold the lane."},
};
inline constexpr int kTanks = 3;  ///< placeholder tanks of the tank counter

/// The row of `level`, or none.
const MissionRow* missionRow(int level);
/// The root's object name of a mission: "Level 6".
std::string rootName(int level);

void registerWaveYard(engine::SceneRegistry& registry);

}  // namespace content::missions
