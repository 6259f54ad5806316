// "Env-1"'s on-foot missions: 2 the tutorial on its ground by the village, 10 the friendly
// soldier held in the village street, 14 the boss of the walled farm among guards who call
// reinforcements, 18 the helicopter ride over the valley.
#pragma once

#include <array>

#include "content/world/MissionScene.h"

namespace content::world::env1 {

inline constexpr const char* kBossGroup = "Boss Group";  ///< the boss counter's object
inline constexpr const char* kGuards = "Guards";
inline constexpr const char* kHelicopter = "Helicopter";
inline constexpr const char* kHeliFlight = "Heli Flight";   ///< switched on when the waves start
inline constexpr const char* kHeliTarget = "Landing Zone";  ///< the ride's waves' target
inline constexpr int kHeliEntry = 17;                       ///< the director's entry

/// Sets the start transforms of these missions.
void placeStarts(std::array<Place, 20>& starts);
/// Their mission roots.
void buildMissions(World& w);

}  // namespace content::world::env1
