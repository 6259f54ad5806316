// "Env-2": a river town. The river runs south to north a little west of the middle; the old
// town with its market square lies on the west bank, a newer quarter and the mill on the east
// bank, two bridges join them, and the east beyond x 70 is open rolling ground.
#pragma once

#include <array>

#include "content/world/MissionScene.h"

namespace content::world {

inline constexpr engine::Vec2 kEnv2Centre{0, 0};  ///< m, the map's middle (x, z)
inline constexpr float kEnv2Size = 400;           ///< m across

namespace env2 {

/// The river's course, south to north (x, z), and its trough.
inline constexpr std::array<engine::Vec2, 5> kRiver{
    {{-18, -215}, {-24, -100}, {-16, 0}, {-24, 100}, {-18, 215}}};
inline constexpr float kRiverDepth = 3.5f;   ///< m below the banks
inline constexpr float kRiverBed = 5;        ///< m to each side of the course
inline constexpr float kRiverBank = 6;       ///< m of bank beyond the bed
inline constexpr float kWaterLevel = -2.4f;  ///< m: the water's surface, below the banks
/// The river's course x at `z`, between the course's points.
float riverX(float z);

inline constexpr float kSouthBridgeZ = -60, kNorthBridgeZ = 70;  ///< m, the bridges' middles
inline constexpr float kBridgeWidth = 7;                         ///< m

/// The level ground of the old town (west bank) and the east quarter (x from, x to, z from,
/// z to); both stop short of the river's banks and of the east beyond x 70.
struct Area {
    float x0, x1, z0, z1;
};
inline constexpr Area kWestTown{-172, -42, -160, 160};
inline constexpr Area kEastTown{2, 62, -130, 130};
inline constexpr float kTownBlend = 5;  ///< m over which the town ground eases into the hills

inline constexpr float kHighStreetX = -90;             ///< m, the old town's street, south to north
inline constexpr engine::Vec2 kMarketSquare{-118, 4};  ///< its middle; 26 m a side
inline constexpr float kMarketSize = 26;
inline constexpr engine::Vec2 kEastSquare{36, -36};  ///< the east quarter's yard

/// Where the rigs wait and missions 21 to 30 stand: level ground in the old town's north-west.
inline constexpr engine::Vec2 kParking{-140, 125};

/// The hill south-west of the warehouses (mission 17's hide).
inline constexpr engine::Vec2 kKnoll{-112, -150};
inline constexpr float kKnollHeight = 4, kKnollRadius = 7;

}  // namespace env2

WorldDef env2Def();

}  // namespace content::world
