// The parts of the "Env-1" map, each built on the map's terrain under the environment's
// "Static" object (the culling leaves what is under it alone) or under a scenery group whose
// position the culling measures from.
#pragma once

#include "content/env/Terrain.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content::world::env1 {

/// The terrain's shape: rolling hills, a rim, the valley and the pads.
env::TerrainShape terrainShape();

/// The village: the street, its houses, the church and its yard wall, the square's cover.
void buildVillage(engine::Scene& s, engine::GameObject& statics, const env::Terrain& terrain);
/// The farm road and the walled farm with its hall, barn and cover.
void buildFarm(engine::Scene& s, engine::GameObject& statics, const env::Terrain& terrain);
/// The tutorial ground's target boards, the fields and their fences, trees and wrecks.
void buildCountry(engine::Scene& s, engine::GameObject& statics, const env::Terrain& terrain);

/// The groups of loose props (crates, barrels, wrecks) under the environment, each placed at
/// the middle of its props: the on-foot missions' culling measures from there.
inline constexpr const char* kStatic = "Static";
inline constexpr const char* kVillageProps = "Village Props";
inline constexpr const char* kFarmProps = "Farm Props";

}  // namespace content::world::env1
