// The helicopter ride: "Helicopter" flies 60 m along +Z at 15 m up over 20 s, its rotor
// spinning, the player rig aboard on the floor of its first child "Cabin" (the rig's camera
// control goes off after 2 s); "Falling Heli" drops from 40 m onto the crash site 30 ahead,
// explodes there once and is gone 8 s later.
#pragma once

#include <string_view>

#include "engine/core/math/Vec.h"

namespace engine {
class GameObject;
class Scene;
class SceneRegistry;
}  // namespace engine

namespace content::machines {

inline constexpr std::string_view kHeliRide = "HeliRide";
inline constexpr float kFlightHeight = 15;  ///< m
inline constexpr float kFlightLength = 60;  ///< m along +Z
inline constexpr float kFlightSeconds = 20;
inline constexpr engine::Vec3 kFallingHeliAt{10, 40, 30};
inline constexpr float kCabinFloor = 0.1f;  ///< m above the helicopter's origin

/// "Helicopter" at `at`, still: kinematic, its first child "Cabin" with a floor (its top
/// kCabinFloor m above the helicopter's origin) and rails, its rotor spinning.
engine::GameObject& buildHelicopter(engine::Scene& s, const engine::Vec3& at);
/// "Falling Heli" at `at`, falling and spinning, and "Crash Site" below it, a trigger on the
/// ground at `siteHeight`, both under `parent`: the wreck explodes once on touching it and is
/// gone 8 s later.
engine::GameObject& buildFallingHeli(engine::Scene& s, const engine::Vec3& at, float siteHeight,
                                     engine::GameObject* parent = nullptr);

void registerHeliRide(engine::SceneRegistry& registry);

}  // namespace content::machines
