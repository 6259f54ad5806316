// The pickup lane: a 4 m wide walkway on a tower, the rig at its start facing +Z with "LUGER"
// (8 in the clip, 32 in reserve), and ahead of it on the reach ray's line, with nothing in the
// way, "Ammo Pickup" 1.5 m away, "Health Pickup" 5 m away and "MP 40 Pickup" against the end
// wall 10 m away. The spawn is 2 m from the right ledge over a 32 m drop and 2 m from the left
// ledge over a 60 m drop.
#pragma once

#include <string_view>

namespace engine {
class Scene;
class SceneRegistry;
}  // namespace engine

namespace content::training {

inline constexpr std::string_view kPickupLane = "PickupLane";

// Where things are (m); the player starts at the origin facing +Z.
inline constexpr float kAmmoAhead = 1.5f, kHealthAhead = 5, kWeaponAhead = 10;
inline constexpr float kLaneHalfWidth = 2;  ///< from the spawn to each ledge
inline constexpr float kRightDrop = 32, kLeftDrop = 60;
inline constexpr float kReachHeight = 1.89f;  ///< the standing camera's height over the lane

void buildPickupLane(engine::Scene& scene);
void registerPickupLane(engine::SceneRegistry& registry);

}  // namespace content::training
