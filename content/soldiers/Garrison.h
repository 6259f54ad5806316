// "Garrison": the player at the origin facing +Z before 48 enemy soldiers under the default
// budget. "G00" stands on a plinth 10 ahead with its back to him and its "Chest" on the
// crosshair's line at spawn; the other 47 walk two-waypoint routes on four rings between 25 and
// 55 from him; sandbag walls on a ring nearer him hold the cover slots. A kill-all counter
// starts at 48 and the rig's HUD and touch controls fight them. Its layout constants are what
// the tests and the benchmark check.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math/Vec.h"

namespace engine {
class Scene;
class SceneRegistry;
}  // namespace engine

namespace content::soldiers {

inline constexpr const char* kGarrison = "Garrison";
inline constexpr int kGarrisonSoldiers = 48;
inline constexpr const char* kFirstSoldier = "G00";
inline constexpr float kFirstSoldierZ = 10;  ///< m ahead of the player
inline constexpr const char* kChestBone = "Chest";
inline constexpr float kRouteLength = 8;     ///< m between a route's two waypoints
inline constexpr float kRouteWait = 1;       ///< s at each waypoint
inline constexpr float kRouteSpacing = 3;    ///< m at least between two routes
inline constexpr float kGarrisonNear = 25;   ///< m: no route point nearer the player
inline constexpr float kGarrisonFar = 55;    ///< m: none farther
inline constexpr float kGarrisonSize = 140;  ///< m across the ground
inline constexpr float kSandbagRing = 18;    ///< m from the player to each wall
inline constexpr int kSandbagWalls = 8;
inline constexpr int kSlotsPerSide = 3;  ///< front and back slots of each wall

/// One patrol: the soldier "Gnn" walks between `a` and `b` on "Gnn Route".
struct GarrisonRoute {
    std::string soldier;
    engine::Vec3 a, b;
};

/// The 47 routes, "G01" first.
std::vector<GarrisonRoute> garrisonRoutes();

void registerGarrison(engine::SceneRegistry& registry);
void buildGarrison(engine::Scene& scene);

}  // namespace content::soldiers
