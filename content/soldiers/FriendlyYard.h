// "FriendlyYard": friendly "Buddy" faces enemies "Enemy A" and "Enemy B" 12 away and kills
// them; the soldiers' counter falls from 2 on the HUD's "EnemyLeft". The player stands 45
// behind Buddy, beyond the enemies' sight, and takes no damage. Its layout constants are
// what the tests check.
#pragma once

#include "engine/core/math/Vec.h"

namespace engine {
class SceneRegistry;
}

namespace content::soldiers {

inline constexpr const char* kFriendlyYard = "FriendlyYard";
inline constexpr const char* kBuddy = "Buddy";
inline constexpr const char* kEnemyCountObject = "Enemy Count";
inline constexpr float kFriendlyYardSize = 160;           ///< m across
inline constexpr engine::Vec3 kBuddyAt{0, 0, 45};         ///< the player is at the origin
inline constexpr engine::Vec3 kEnemyAAt{-3, 0, 56.619f};  ///< 12 from Buddy
inline constexpr engine::Vec3 kEnemyBAt{3, 0, 56.619f};   ///< 12 from Buddy
inline constexpr int kFriendlyYardEnemies = 2;

void registerFriendlyYard(engine::SceneRegistry& registry);

}  // namespace content::soldiers
