// The vehicle yard: the player at the origin facing +Z with the automatic "MP 40" (no spread,
// no kick) beside two straight roads, "Road A" and "Road B", that run from 20 ahead along +Z
// into the wall "Escape" at z = 150, the escape zone with two vehicles to destroy. The spawner
// sends "Enemy Car" vans at 20 km/h down the roads in turn; one that reaches the wall drains
// half the mission bar, one destroyed (five hits on its metal body) counts down
// "VehiclesLeft" for 100 points.
#pragma once

#include <string_view>

#include "engine/core/math/Vec.h"

namespace engine {
class SceneRegistry;
}

namespace content::machines {

inline constexpr std::string_view kVehicleYard = "VehicleYard";
inline constexpr const char* kEnemyCar = "Enemy Car";
inline constexpr const char* kEscape = "Escape";
inline constexpr const char* kVehiclesLeft = "VehiclesLeft";
inline constexpr const char* kRoadA = "Road A";
inline constexpr const char* kRoadB = "Road B";
inline constexpr engine::Vec3 kRoadAStart{0, 0, 20};
inline constexpr engine::Vec3 kRoadBStart{4, 0, 20};
inline constexpr float kEscapeZ = 150;       ///< the wall's near face
inline constexpr float kEnemyCarSpeed = 20;  ///< km/h
inline constexpr int kVehiclesToDestroy = 2;
inline constexpr float kEscapeDrain = 0.5f;  ///< of the mission bar per escaped car
inline constexpr int kVehiclePoints = 100;

void registerVehicleYard(engine::SceneRegistry& registry);

}  // namespace content::machines
