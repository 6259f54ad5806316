// The firing range: the player rig in a roofed booth on the firing line, facing +Z down an
// earth-banked lane, holding "LUGER" with every weapon of the rig's set in the inventory. Down
// the lane: panels of wood, metal, dirt and glass, a raised water basin with a metal plate
// under its surface, a dummy, props on the damage layers 0 and 1, a loose crate on a table, a
// sensor gate (a trigger), and at the end a stone wall. Every hit surface is tagged for its
// impact effect; the sun stands behind the booth, so its roof shades the weapon.
#pragma once

#include <string_view>

#include "engine/core/math/Vec.h"

namespace engine {
class Scene;
class SceneRegistry;
}  // namespace engine

namespace content::range {

inline constexpr std::string_view kScene = "FiringRange";

// Where things are (m); the player's feet stand at the origin facing +Z.
inline constexpr engine::Vec3 kStart{0, 0, 0};
inline constexpr float kWallAhead = 15;  ///< the stone wall's face, ahead of the player object
inline constexpr float kWallWidth = 26, kWallHeight = 4, kWallThickness = 1;
inline constexpr float kPanelZ = 9;                 ///< the surface panels' row
inline constexpr float kWaterSurfaceY = 0.65f;      ///< the basin's water surface
inline constexpr engine::Vec3 kBasin{-3.2f, 0, 5};  ///< centre of the basin's floor
inline constexpr engine::Vec3 kDummy{2.6f, 0, 6.5f};
inline constexpr engine::Vec3 kCrateTable{1.2f, 0, 4};
inline constexpr engine::Vec3 kGate{1.6f, 0, 12};
inline constexpr float kRoofHeight = 2.7f;  ///< underside of the booth's roof

void registerScenes(engine::SceneRegistry& registry);
/// The whole scene: the range, the object pool, the HUD and the rig with every weapon.
void build(engine::Scene& scene);

}  // namespace content::range
