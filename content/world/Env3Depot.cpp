#include "content/world/Env3Depot.h"

namespace content::world::env3depot {

void shapeGround(env::TerrainShape&) {}

void placeStarts(std::array<Place, 20>&) {}

void addGround(engine::Scene&, engine::GameObject&, const env::Terrain&) {}

void buildMissions(World&) {}

}  // namespace content::world::env3depot
