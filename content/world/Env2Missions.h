// The missions of "Env-2" in the river town: 4 (guard the hostage in the market square), 7
// (keep the soldiers off the east yard's point), 17 (hold the warehouses' point from the
// hide on the knoll) and 20 (stop the tanks at the north end of the high street, with
// allies). Their places are what the tests check.
#pragma once

#include <array>

#include "content/world/MissionScene.h"

namespace content::world::env2 {

// The start transforms of these missions (the director's entries 7, 6, 16 and 19).
inline constexpr Place kStart4{{-112, -3}, 15};     ///< in the square, beside the hostage
inline constexpr Place kStart7{{26, -40}, 15};      ///< beside the point, off the soldiers' way
inline constexpr Place kStart17{{-112, -150}, 50};  ///< the knoll's top, facing the warehouses
inline constexpr Place kStart20{{-90, 52}, 0};      ///< behind the sandbags, facing north

inline constexpr engine::Vec2 kHostageAt{-118, 6};  ///< mission 4
inline constexpr engine::Vec2 kPoint7{36, -36};     ///< mission 7's point, the east yard
inline constexpr engine::Vec2 kPoint17{-80, -122};  ///< mission 17's, by the warehouses
inline constexpr float kGoalFill = 0.34f;           ///< of the bar, a soldier in the yard
inline constexpr float kGoalZone = 6;               ///< m a side
inline constexpr int kAllies = 3;                   ///< mission 20's friendly NPCs
inline constexpr int kTanks20 = 2;
inline constexpr int kBusyWave = 40;  ///< mission 20's first wave: the scene's busiest frame

/// Sets the start transforms of these missions.
void placeStarts(std::array<Place, 20>& starts);
/// Their mission roots.
void buildMissions(World& w);

}  // namespace content::world::env2
