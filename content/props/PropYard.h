// The prop yard: the player rig facing +Z with "LUGER" in the hands and the bow next, before a
// loading dock whose top holds a row of barrels at the crosshair's height: "BarrelA" (1 hit
// point) 15 ahead on the centre line, "BarrelB" 3 from it (caught in its blast), "BarrelC" 8
// behind it (beyond both blasts) and "BarrelD" 2 from it behind a wall. On the ground: crates,
// one with arrows in it, a hanging lantern that drops when shot, mines on the walking line
// (each there one start in two), and two barrels lent by the object pool.
#pragma once

#include <string_view>

#include "engine/core/math/Vec.h"

namespace engine {
class Scene;
class SceneRegistry;
}  // namespace engine

namespace content::props {

inline constexpr std::string_view kScene = "PropYard";

// Where things are (m); the player's feet stand at the origin facing +Z.
inline constexpr float kBarrelAhead = 15;  ///< "BarrelA"'s centre ahead of the player
inline constexpr float kChainGap = 3;      ///< "BarrelB" to "BarrelA", to the left
inline constexpr float kFarGap = 8;        ///< "BarrelC" behind "BarrelA"
inline constexpr float kCoveredGap = 2;    ///< "BarrelD" to "BarrelA", to the right
inline constexpr engine::Vec3 kDockCentre{0, 0, 19};
inline constexpr engine::Vec3 kDockSize{12, 0, 16};  ///< its height comes from the eye's
inline constexpr float kMineChance = 0.5f;
inline constexpr engine::Vec3 kMines[] = {{0, 0, 4}, {0, 0, 7}, {-2, 0, 5.5f}};
inline constexpr engine::Vec3 kLantern{2.5f, 2.4f, 6};
inline constexpr engine::Vec3 kArrowCrate{3.5f, 0, 9};
inline constexpr engine::Vec3 kPooledBarrels[] = {{6.5f, 0, 9}, {7.3f, 0, 9.6f}};

void registerScenes(engine::SceneRegistry& registry);
/// The whole scene: the yard, the object pool, the HUD and the rig.
void build(engine::Scene& scene);

}  // namespace content::props
