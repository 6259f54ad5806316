// "Env-2": missions 5, 8, 13 and 19 in the east of the river town (x 70 to 190): two gun
// nests (5 in the south facing north, 19 in the north facing south) over open fields with
// cover where the soldiers come in, a sniper hide looking north over camera posts (8),
// and a straight road up the east edge with a checkpoint and an escape wall for the jeep chase
// (13).
#pragma once

#include <array>

#include "content/world/MissionScene.h"

namespace content::world::env2east {

// Where things are: world x and z, m; heights come from the terrain.
inline constexpr float kWest = 70, kEast = 190;  ///< the area's edges along x (all z)

inline constexpr engine::Vec2 kNest5{100, -150};  ///< mission 5's gun post, facing +z
inline constexpr engine::Vec2 kNest19{100, 150};  ///< mission 19's gun post, facing -z
inline constexpr float kNestPad = 14;             ///< m, the flat round each nest

/// Mission 8's sniper hide, facing +z (the briefing's end turns the sniper rig to its rest).
inline constexpr engine::Vec2 kHide8{105, -75};
/// Mission 8's camera posts (a camera on each), ahead of the hide, 45 to 60 m out.
inline constexpr engine::Vec2 kCameraPosts[] = {{95, -30}, {125, -20}, {145, -40}};
/// Mission 8's guards, where they stand and fire: within 40 m of the hide.
inline constexpr engine::Vec2 kGuardSpots[] = {{98, -38}, {118, -42}, {134, -50}};
inline constexpr float kCameraPostHeight = 4;  ///< m

inline constexpr float kRoadX = 175, kRoadWidth = 10;  ///< mission 13's road along z
inline constexpr float kRoadSouth = -186, kRoadNorth = 184;
inline constexpr engine::Vec2 kCarStart{kRoadX, -172};  ///< the jeep, facing +z
inline constexpr float kCheckpointZ = -80;              ///< the checkpoint across the road
inline constexpr float kEscapeZ = 176;                  ///< the escape wall's near face
inline constexpr float kJeepTriggers[] = {-110, 20};    ///< z of the jeep triggers on the road

/// Shapes this area's ground (pads, troughs) on the map's terrain before it is built.
void shapeGround(env::TerrainShape& shape);
/// Sets the start transforms of these missions.
void placeStarts(std::array<Place, 20>& starts);
/// Their posts, walls and cover, under the environment object.
void addGround(engine::Scene& s, engine::GameObject& env, const env::Terrain& terrain);
/// Their mission roots.
void buildMissions(World& w);

}  // namespace content::world::env2east
