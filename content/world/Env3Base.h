// "Env-3"'s walled base: its layout on the map and the builders of its ground, perimeter,
// buildings, yards and clutter. Everything here is walkable or blocking geometry built active
// under the environment object; the missions only read the places.
#pragma once

#include <vector>

#include "content/env/Terrain.h"
#include "engine/core/math/Vec.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content::world::env3base {

/// The ground of the base and of the approach road, where the freed "girl" stands too.
inline constexpr float kGroundHeight = 13.477f;  ///< m
// The perimeter wall's inner corners (world x, z), its height and the gate in the south wall.
inline constexpr engine::Vec2 kWallMin{-20, -80}, kWallMax{140, 80};
inline constexpr float kWallHeight = 3.2f;          ///< m: over a standing soldier's head
inline constexpr float kGateX = 60, kGateHalf = 6;  ///< m: the gate spans x 54 .. 66
inline constexpr float kRoadWidth = 7;              ///< m, from the map's south edge
inline constexpr float kRoadEndZ = -12;             ///< m: the road ends at the parade ground

// Areas inside (centres, world x and z).
inline constexpr engine::Vec2 kMotorPool{112, -50};           ///< the tanks' yard
inline constexpr engine::Vec2 kMotorPoolHalf{24, 24};         ///< m, its concrete apron
inline constexpr engine::Vec2 kHelipad{60, 48};               ///< radius kHelipadRadius
inline constexpr float kHelipadRadius = 9;                    ///< m
inline constexpr engine::Vec2 kFuelDepot{8, 66};              ///< three tanks in a row along x
inline constexpr engine::Vec2 kHoldingPen{-6, 34};            ///< the hostages' fenced pen
inline constexpr float kPenHalf = 6;                          ///< m, the pen's half size
inline constexpr float kPenGateZ = kHoldingPen.y - kPenHalf;  ///< its gate faces -z
/// The barracks' fronts face -z; their middles.
inline constexpr engine::Vec2 kBarracks[] = {{14, -30}, {14, -8}, {14, 14}};
inline constexpr engine::Vec2 kHeadquarters{60, 14};  ///< two storeys, its front to the road
inline constexpr engine::Vec2 kHangars[] = {{118, 48}, {118, 16}};  ///< fronts face -x
/// The open strip along the south wall where the unused start transforms stand.
inline constexpr engine::Vec2 kStartRow{-4, -62};
inline constexpr float kStartSpacing = 3;  ///< m along +x

/// Pads for the base's level ground and the approach road on `shape`.
void shapeGround(env::TerrainShape& shape);
/// The perimeter, buildings, yards and clutter on `terrain`, under `statics` (named "Static":
/// never culled) and, for the clutter the missions' culling may hide, under `env`.
void build(engine::Scene& s, engine::GameObject& env, engine::GameObject& statics,
           const env::Terrain& terrain);

/// The clutter groups (each a parent at its place) whose pieces a culling list may name.
std::vector<engine::GameObject*> clutter(const engine::GameObject& env);

}  // namespace content::world::env3base
