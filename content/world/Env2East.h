// "Env-2": missions 5, 8, 13 and 19 in the east.
#pragma once

#include <array>

#include "content/world/MissionScene.h"

namespace content::world::env2east {

/// Shapes this area's ground (pads, troughs) on the map's terrain before it is built.
void shapeGround(env::TerrainShape& shape);
/// Sets the start transforms of these missions.
void placeStarts(std::array<Place, 20>& starts);
/// Their posts, walls and cover, under the environment object.
void addGround(engine::Scene& s, engine::GameObject& env, const env::Terrain& terrain);
/// Their mission roots.
void buildMissions(World& w);

}  // namespace content::world::env2east
