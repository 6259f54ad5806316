// "TerrainYard": 300 m of open hilly country, a valley across it and two flat pads. The rig
// stands on the west pad; a file of soldiers walks a route across the hillside beside it and back.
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
inline constexpr float kRigYaw = 105;  ///< degrees: from the west pad towards the soldiers
/// The soldiers' route (world x and z): up the hillside east of the west pad and back, in the
/// rig's view (the valley below the pad hides behind its edge), between the soldiers' sight
/// and their wake range from the rig (20 and 60 m).
inline constexpr std::array<engine::Vec2, 4> kRoute{
    {{-48, -62}, {-36, -56}, {-26, -51}, {-18, -46}}};
inline constexpr int kSoldiers = 3;
inline constexpr float kSoldierSpacing = 4;  ///< m between soldiers along the route's start

/// The yard's ground: the hills, the valley and the pads.
TerrainShape terrainYardShape();

void registerTerrainYard(engine::SceneRegistry& registry);

}  // namespace content::env
