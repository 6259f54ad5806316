// The river town of "Env-2" on its built terrain: the water, the two bridges, the houses, the
// town hall, the mill and the warehouses (under "Static", which the renderer culling leaves
// alone), the streets, the embankment walls, cover and trees (under "Props", culled by
// distance). Everything is walkable or blocking geometry, built active under the
// environment object.
#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content::env {
class Terrain;
struct TerrainShape;
}  // namespace content::env

namespace content::world::env2 {

inline constexpr const char* kStatic = "Static";
inline constexpr const char* kProps = "Props";
inline constexpr const char* kTreeSpot = "Tree Spot ";  ///< under "Props", a tree under each
inline constexpr int kBuildings = 16;
inline constexpr float kDeckTop = 0.1f;  ///< m above the banks: a bridge's walking surface

/// The town's level ground, the knoll and the bridges' abutments, cut round the river.
void shapeTown(env::TerrainShape& shape);
/// Builds the town under `env`, on `terrain` (already built there).
void buildTown(engine::Scene& s, engine::GameObject& env, const env::Terrain& terrain);

}  // namespace content::world::env2
