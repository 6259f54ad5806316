// "ProtectYard": the friendly "Soldier (Player)" stands between enemy "Shooter", 10 away, and
// the melee enemy "Knife", 15 away, both facing it; every shot and blow that reaches it
// drains the mission bar, and the empty bar loses the mission. The player stands 45 behind,
// beyond the enemies' sight, and takes no damage. Its layout constants are what the tests
// check.
#pragma once

#include "engine/core/math/Vec.h"

namespace engine {
class SceneRegistry;
}

namespace content::soldiers {

inline constexpr const char* kProtectYard = "ProtectYard";
inline constexpr const char* kShooter = "Shooter";
inline constexpr const char* kKnifeSoldier = "Knife";
inline constexpr const char* kMissionBar = "MissionBar";  ///< the bar's image on the HUD
inline constexpr float kProtectYardSize = 160;            ///< m across
inline constexpr engine::Vec3 kProtectedAt{0, 0, 45};     ///< the player is at the origin
/// The enemies stand to either side ahead of it, in its view and across the player's.
inline constexpr engine::Vec3 kShooterAt{6, 0, 53};  ///< 10 from the protected soldier
inline constexpr engine::Vec3 kKnifeAt{-9, 0, 57};   ///< 15 from it

void registerProtectYard(engine::SceneRegistry& registry);

}  // namespace content::soldiers
