// "Env-1": the sniper missions 1, 11 and 16.
#pragma once

#include <array>

#include "content/world/MissionScene.h"

namespace content::world::env1sniper {

/// Shapes this area's ground (pads, troughs) on the map's terrain before it is built.
void shapeGround(env::TerrainShape& shape);
/// Sets the start transforms of these missions.
void placeStarts(std::array<Place, 20>& starts);
/// Their posts, walls and cover, under the environment object.
void addGround(engine::Scene& s, engine::GameObject& env, const env::Terrain& terrain);
/// Their mission roots.
void buildMissions(World& w);

}  // namespace content::world::env1sniper
