// "TerrainYard": 300 m of open hilly country, a valley across it and two flat pads. The rig
// stands on the west pad; a file of soldiers walks a route down the valley's side and back.
// Its layout is here so that the tests check the same places the builder uses.
#pragma once

#include <array>

#include "content/env/Terrain.h"
#include "engine/core/math/Vec.h"

namespace engine {
class SceneRegistry;
}

namespace content::env {

inline constexpr const char* kTerrainYard = "TerrainYard";

inline constexpr TerrainPad kWestPad{TerrainPad::Shape::Circle, {-75, -40}, {14, 14}, 5, 14};
inline constexpr TerrainPad kEastPad{TerrainPad::Shape::Rectangle, {80, 55}, {18, 11}, 7, 14};
inline constexpr float kRigYaw = 30;  ///< degrees: from the west pad over the valley
/// The soldiers' route (world x and z): down the valley's south slope, along its bed and back
/// up, between the soldiers' sight and their wake range from the rig (20 and 60 m).
inline constexpr std::array<engine::Vec2, 4> kRoute{{{-45, -22}, {-52, -4}, {-64, 6}, {-82, 2}}};
inline constexpr int kSoldiers = 3;
inline constexpr float kSoldierSpacing = 4;  ///< m between soldiers along the route's start

/// The yard's ground: the hills, the valley and the pads.
TerrainShape terrainYardShape();

void registerTerrainYard(engine::SceneRegistry& registry);

}  // namespace content::env
