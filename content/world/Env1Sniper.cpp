#include "content/world/Env1Sniper.h"

namespace content::world::env1sniper {

void shapeGround(env::TerrainShape&) {}

void placeStarts(std::array<Place, 20>&) {}

void addGround(engine::Scene&, engine::GameObject&, const env::Terrain&) {}

void buildMissions(World&) {}

}  // namespace content::world::env1sniper
