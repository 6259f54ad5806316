// "Env-1": the sniper missions 1, 11 and 16, south-west of the village. A ridge carries two
// hides of sandbags under a canopy, each looking north (+z, the way the briefing's end
// turns the sniper rig) down onto a farmstead: a farmhouse and a barn round a yard, fences,
// a wreck, and cover in the field between, within the soldiers' 50 m of the hides.
#pragma once

#include <array>

#include "content/world/MissionScene.h"

namespace content::world::env1sniper {

/// m: the ridge the hides stand on and the farmstead's flat yard, both levelled pads.
inline constexpr float kBase = -258.544f;  ///< the map's mean height
inline constexpr float kRidgeHeight = kBase + 9;
inline constexpr engine::Vec2 kRidgeCentre{525, 128}, kRidgeHalf{30, 16};
inline constexpr float kRidgeBlend = 20;
inline constexpr float kFarmHeight = kBase;
inline constexpr engine::Vec2 kFarmCentre{528, 205}, kFarmHalf{30, 24};
inline constexpr float kFarmBlend = 14;

/// The hides' feet (x, z), facing +z: "PlayerStartingTransform_0" (missions 1 and 16) and
/// "PlayerStartingTransform_11" (mission 11).
inline constexpr engine::Vec2 kHideA{530, 141.5f}, kHideB{505, 141.5f};
inline constexpr int kHideAStart = 0, kHideBStart = 11;

/// Shapes this area's ground (pads, troughs) on the map's terrain before it is built.
void shapeGround(env::TerrainShape& shape);
/// Sets the start transforms of these missions.
void placeStarts(std::array<Place, 20>& starts);
/// Their posts, walls and cover, under the environment object.
void addGround(engine::Scene& s, engine::GameObject& env, const env::Terrain& terrain);
/// Their mission roots.
void buildMissions(World& w);

}  // namespace content::world::env1sniper
