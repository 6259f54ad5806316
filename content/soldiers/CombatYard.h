// "CombatYard": the player in the open at the origin, facing +z. "Open Soldier" has no cover
// nearer than him and fights in the open; "Cover C" and "Cover D" stand beyond "Back Wall",
// whose forward points away from the player, and take its back slots, the wall between them
// and him. Its layout constants are what the tests check.
#pragma once

#include "content/soldiers/YardKit.h"

namespace engine {
class SceneRegistry;
}

namespace content::soldiers {

inline constexpr const char* kCombatYard = "CombatYard";
inline constexpr float kCombatYardSize = 120;  ///< m across

struct Post {
    const char* name;
    engine::Vec3 at;
};
/// 15 from the player, 75 degrees to his left: every cover centre is farther from it than he is.
inline constexpr Post kOpenSoldier{"Open Soldier", {-14.489f, 0, 3.882f}};
/// 15 from the player beyond the back wall.
inline constexpr Post kCoverC{"Cover C", {-4, 0, 14.457f}};
inline constexpr Post kCoverD{"Cover D", {4, 0, 14.457f}};
inline constexpr float kBackWallDistance = 10;  ///< m from the player
inline constexpr float kBackSlotGap = 3;        ///< m between the back slots
inline constexpr float kSlotStandOff = 1.0f;    ///< m from the wall's centre line to a slot

/// "Back Wall" 10 ahead, 1 high; back slots B0..B2 on its far side, F0, F1 on the player's.
CoverWall backWall();
/// "Far Wall": on the player's far side from "Open Soldier", with free slots on both faces.
CoverWall farWall();

void registerCombatYard(engine::SceneRegistry& registry);

}  // namespace content::soldiers
