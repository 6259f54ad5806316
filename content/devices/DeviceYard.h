// "DeviceYard": a walled lane where the player walks a waypoint chain past a time bomb, hacks
// a terminal, plants a bomb, trips and wrecks surveillance cameras and sets off reinforcements.
#pragma once

#include <string_view>

#include "engine/core/math/Vec.h"

namespace engine {
class Scene;
class SceneRegistry;
}  // namespace engine

namespace content::devices {

inline constexpr std::string_view kScene = "DeviceYard";

// The lane, m: x from -kLaneHalf to kLaneHalf, z from kLaneNear to kLaneFar.
inline constexpr float kLaneHalf = 4, kLaneNear = -4, kLaneFar = 20;
inline constexpr float kWallHeight = 3;
inline constexpr float kDoorZ = 0, kDoorHalf = 1;  ///< the left wall's door
/// The triggers of points 1, 2 and 4, across the lane.
inline constexpr float kPoint1Z = 6, kPoint2Z = 12, kPoint4Z = -2;
inline constexpr engine::Vec3 kBombAt{3.5f, 0, 12};
inline constexpr engine::Vec3 kCrateAt{3.5f, 0, 9};  ///< 3 m from the bomb
inline constexpr engine::Vec3 kTerminalAt{0, 1.7f, 19.85f};
inline constexpr float kHackSpeed = 0.5f;   ///< bar fill a second
inline constexpr float kPlantSpeed = 0.5f;  ///< bar fill a second
inline constexpr engine::Vec3 kGuardNear{13.5f, 0, 12}, kGuardFar{28.5f, 0, 12};
inline constexpr engine::Vec3 kCameraAt{3.7f, 2.6f, 4}, kCamera2At{-3.7f, 2.6f, 16};
inline constexpr engine::Vec3 kSpawnZoneAt{-5.5f, 1, kDoorZ};
inline constexpr engine::Vec3 kPlantSiteA{-3.75f, 1.2f, 9}, kPlantSiteB{3.75f, 1.2f, 16};
inline constexpr float kAlarmSpawnerReach = 20, kFarAlarmSpawnerReach = 40;  ///< from the camera
inline constexpr int kAlarmBurst = 3;
inline constexpr float kAlarmInterval = 2;  ///< s between an alarm spawner's soldiers
inline constexpr float kZoneInterval = 1;   ///< s between the spawn zone's soldiers
/// The yard's cut-scene: a beacon over point 1 from when the briefing's panel shows until the
/// timeline's end, s, which switches on the hand-over that keeps the beacon and the focus.
inline constexpr float kBeaconFrom = 3, kTimelineEnd = 5;
inline constexpr const char* kBriefingLines[] = {
    "Walk the lane to the marked points and get clear of the bomb before it blows.",
    "Hack the terminal in the end wall, then plant a charge at one of the sites.",
    "Cameras watch the lane: a raised alarm calls soldiers in. Wreck the cameras."};

void build(engine::Scene& scene);
void registerDeviceYard(engine::SceneRegistry& registry);

}  // namespace content::devices
