// The tank yard: the player rig at the origin facing +Z with the rocket launcher "RPG";
// "Tanks" (the tank counter, its read-out "TankCount" showing " 2 / 2") holding "Tank" 35
// ahead, its turret turned 150 degrees away, which halts and turns on the player (about 5 s)
// and fires, and "Patrol Tank" (5 + 5 wheels) driving the 100 m square "Patrol Path/P0".."P3"
// 200 off; "Far Tank" 85 away aims at the player and holds its fire.
#pragma once

#include <string_view>

#include "engine/core/math/Vec.h"

namespace engine {
class SceneRegistry;
}

namespace content::machines {

inline constexpr std::string_view kTankYard = "TankYard";
inline constexpr engine::Vec3 kTankAt{0, 0, 35};
inline constexpr float kTankTurretAway = 150;  ///< degrees the turret starts turned
inline constexpr engine::Vec3 kPatrolCorners[] = {
    {150, 0, 150}, {250, 0, 150}, {250, 0, 250}, {150, 0, 250}};
inline constexpr float kFarTankDistance = 85;

void registerTankYard(engine::SceneRegistry& registry);

}  // namespace content::machines
