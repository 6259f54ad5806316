// "Env-3": the depot on the base's west side, where missions 6 and 9 play: a walled yard with
// a gate in its south wall, by which the missions come in, and one in its east wall towards
// the base; two warehouses, an office holding the terminal, sheds, a fuel store, an
// ammunition dump in the middle and cover along the ways between them.
#pragma once

#include <array>

#include "content/world/MissionScene.h"

namespace content::world::env3depot {

// The walled yard, m: x from kDepotWest to kDepotEast, z from -kDepotHalfZ to kDepotHalfZ,
// on one flat pad at the map's base height that reaches kPadBeyond past the south wall.
inline constexpr float kDepotWest = -180, kDepotEast = -80, kDepotHalfZ = 70;
inline constexpr float kDepotWallHeight = 3.2f;
inline constexpr float kGateHalf = 5;       ///< m, each gate's half width
inline constexpr float kSouthGateX = -122;  ///< m, the south gate's middle; the east gate's z is 0
inline constexpr float kPadBeyond = 16;     ///< m of flat ground outside the south wall
/// Under the environment object: "Depot" holds "Static" (walls, buildings, roads, trees: never
/// culled) and "Depot Props" (crates, drums, sandbags: culled far from the rig).
inline constexpr const char* kDepotObject = "Depot";
inline constexpr const char* kDepotStatic = "Static";
inline constexpr const char* kDepotProps = "Depot Props";
/// m: the main road runs from the east gate along z = 0, the gate road from the south gate
/// along x = kSouthGateX.
inline constexpr float kMainRoadWidth = 7, kSpurWidth = 5;

// What the missions walk to, world x and z.
inline constexpr engine::Vec2 kGate{kSouthGateX, -64};  ///< just inside the south gate
inline constexpr engine::Vec2 kAmmoDump{-122, 0};       ///< mission 6's bomb point
inline constexpr engine::Vec2 kTimeBombAt{-124, 4};     ///< beside it
inline constexpr engine::Vec2 kCharges[] = {{-114, 12}, {-130, -11}};  ///< the HUD's `Bombs`
inline constexpr engine::Vec2 kWarehouseB{-150, -42};
inline constexpr engine::Vec2 kWarehouseBDoor{-150, -31};  ///< mission 6's third point
inline constexpr engine::Vec2 kOffice{-104, 46};           ///< the terminal room
inline constexpr engine::Vec2 kOfficeDoor{-104, 40.5f};    ///< mission 9's second point
inline constexpr engine::Vec2 kFuelStore{-166, 2};
inline constexpr float kOfficeWidth = 10, kOfficeDepth = 8;
inline constexpr float kFuelWidth = 8, kFuelDepth = 10;
inline constexpr float kTerminalHeight = 1.7f;  ///< m above the floor: at the rig's eyes
inline constexpr float kPlantHeight = 1.65f;    ///< m, the charge site on the fuel store wall

inline constexpr int kStartMission6 = 5, kStartMission9 = 8;
/// Outside the south gate, looking in along the gate road.
inline constexpr Place kStart6{{kSouthGateX - 3, -82}, 0}, kStart9{{kSouthGateX + 3, -82}, 0};

/// Shapes this area's ground (pads, troughs) on the map's terrain before it is built.
void shapeGround(env::TerrainShape& shape);
/// Sets the start transforms of these missions.
void placeStarts(std::array<Place, 20>& starts);
/// Their posts, walls and cover, under the environment object.
void addGround(engine::Scene& s, engine::GameObject& env, const env::Terrain& terrain);
/// Their mission roots.
void buildMissions(World& w);

// Where the devices stand, on `terrain`.
engine::Vec3 terminalAt(const env::Terrain& terrain);
engine::Vec3 plantSiteAt(const env::Terrain& terrain);

}  // namespace content::world::env3depot
