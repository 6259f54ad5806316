// "PatrolYard": a flat yard where soldiers walk their routes, a sentry stands with its back
// to the player, two guards beyond a low wall spot him and take cover, sleepers wait far off
// and a friendly soldier runs out and back. Its layout constants are what the tests check.
#pragma once

#include "engine/core/math/Vec.h"

namespace engine {
class SceneRegistry;
}

namespace content::soldiers {

inline constexpr const char* kPatrolYard = "PatrolYard";
inline constexpr float kYardSize = 180;     ///< m across
inline constexpr float kBriefingTime = 10;  ///< s until the briefing stand-in raises the flag

struct Placed {
    const char* name;
    engine::Vec3 at;
};
inline constexpr Placed kSentry{"Sentry", {0, 0, 8}};
inline constexpr const char* kSentryChest = "Model/Hips/Spine/Chest";  ///< on the crosshair's line
inline constexpr Placed kGuardA{"Guard A", {-16, 0, -3}};
inline constexpr Placed kGuardB{"Guard B", {-16, 0, 3}};
inline constexpr Placed kLowWall{"Low Wall", {-10, 0, 0}};
inline constexpr Placed kShed{"Shed", {6, 0, -5}};
/// Two loading docks 1 m high, 1 m apart: only the off-mesh link "Dock Link" joins their tops,
/// and "Link Soldier" walks "Link" from one to the other and back across it.
inline constexpr Placed kDockWest{"Dock West", {25, 0, -30}};
inline constexpr Placed kDockEast{"Dock East", {34, 0, -30}};
inline constexpr float kDockHeight = 1;      ///< m
inline constexpr float kDockLength = 8;      ///< m along x; the gap between the docks is 1 m
inline constexpr float kSlotOffset = 1.25f;  ///< m from the low wall's middle to its cover slots

void registerPatrolYard(engine::SceneRegistry& registry);

}  // namespace content::soldiers
