// The training ground: a walled yard for the player rig with a grass field, pads of stone,
// wood, metal, gravel, sand and dirt, stairs up to a platform, a ramp up to a tower whose
// edge drops far enough to hurt, a crawl tunnel too low to rise from prone in, and crates
// with pickups tagged "Usable", under the rig's HUD and touch layer.
#pragma once

#include <string_view>

#include "engine/core/math/Vec.h"

namespace engine {
class Scene;
class SceneRegistry;
}  // namespace engine

namespace content::training {

inline constexpr std::string_view kScene = "TrainingGround";

// Where things are (m); the player starts at the origin facing +Z.
inline constexpr engine::Vec3 kStart{0, 0, 0};
inline constexpr float kStairsX = 11.5f;  ///< centre of the stairs' width
inline constexpr float kStairsZ = 4;      ///< the foot of the stairs
inline constexpr int kStairSteps = 10;
inline constexpr float kStairRise = 0.17f, kStairRun = 0.3f;
inline constexpr float kTowerTop = 7;  ///< m, the tower's floor (the drop that hurts)
inline constexpr float kRampX = -12;
inline constexpr float kTunnelX = 6, kTunnelZ0 = 18, kTunnelZ1 = 24;
inline constexpr float kTunnelCeiling = 1.1f;  ///< m: room to crawl, not to crouch
inline constexpr engine::Vec3 kAmmoCrate{-3, 0, 5}, kHealthCrate{3, 0, 5}, kRifleCrate{-3, 0, 9};
inline constexpr float kCrateHeight = 1;  ///< m, pickups lie on top

void registerScenes(engine::SceneRegistry& registry);
/// The whole scene: the level, the HUD and the rig.
void build(engine::Scene& scene);
/// The level alone (clocks, light, yard, stairs, ramp, tower, tunnel, pickups).
void buildLevel(engine::Scene& scene);

}  // namespace content::training
