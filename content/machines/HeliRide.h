// The helicopter ride: "Helicopter" flies 60 m along +Z at 15 m up over 20 s, its rotor
// spinning, the player rig aboard on the floor of its first child "Cabin" (the rig's camera
// control goes off after 2 s); "Falling Heli" drops from 40 m onto the crash site 30 ahead,
// explodes there once and is gone 8 s later.
#pragma once

#include <string_view>

#include "engine/core/math/Vec.h"

namespace engine {
class SceneRegistry;
}

namespace content::machines {

inline constexpr std::string_view kHeliRide = "HeliRide";
inline constexpr float kFlightHeight = 15;  ///< m
inline constexpr float kFlightLength = 60;  ///< m along +Z
inline constexpr float kFlightSeconds = 20;
inline constexpr engine::Vec3 kFallingHeliAt{10, 40, 30};

void registerHeliRide(engine::SceneRegistry& registry);

}  // namespace content::machines
