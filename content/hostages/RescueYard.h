// "RescueYard": the player at the origin facing +z, looking at "Injured Group" 2.8 m ahead: its
// child 0 "Injured Hostage" lies on the ground and its child 1 "Healing Spot" is the box his
// reach ray rests on. Healed, the hostage gets up, the group walks 3 m along +x, the hidden
// "ObjectivePanel" shows "HostageHealed" with its "Tick" for 2 s and the mission completes.
#pragma once

#include "engine/core/math/Vec.h"

namespace engine {
class SceneRegistry;
}

namespace content::hostages {

inline constexpr const char* kRescueYard = "RescueYard";
inline constexpr float kRescueYardSize = 40;  ///< m across
inline constexpr const char* kInjuredGroup = "Injured Group";
inline constexpr const char* kInjuredHostage = "Injured Hostage";
inline constexpr const char* kHealingSpot = "Healing Spot";
inline constexpr const char* kHealMarker = "Heal Marker";
inline constexpr const char* kObjectivePanel = "ObjectivePanel";
inline constexpr const char* kHostageHealed = "HostageHealed";
inline constexpr const char* kTick = "Tick";
inline constexpr engine::Vec3 kGroupAt{0, 0, 2.8f};
/// World height of the spot's centre: the standing camera's reach ray (1.89 m) crosses it.
inline constexpr float kSpotHeight = 1.55f;
inline constexpr float kSpotAhead = 1.3f;   ///< m from the player, inside his 2.1 m reach
inline constexpr float kHealSpeed = 0.25f;  ///< bar fill a second: four seconds of healing
inline constexpr float kWalkOff = 3;        ///< m along +x
inline constexpr float kWalkOffTime = 2;    ///< s

void registerRescueYard(engine::SceneRegistry& registry);

}  // namespace content::hostages
