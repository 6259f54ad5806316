// The turret yard: four enemy guns 10 from the player at the origin, facing him, each with its
// gunner and a trigger that holds him: "TankGun", "b-11", "Flak Gun" (tag "Flak88", with its
// impact explosion) and "Plain Gun"; soldier "Sentry" 20 beyond "Plain Gun" behind a wall that
// hides the player (the gun's shots alert it), and "Far Sentry" 40 or more from every gun.
#pragma once

#include <string_view>

#include "engine/core/math/Vec.h"

namespace engine {
class SceneRegistry;
}

namespace content::machines {

inline constexpr std::string_view kTurretYard = "TurretYard";
inline constexpr float kGunDistance = 10;
/// Degrees from +Z of "TankGun", "b-11", "Flak Gun" and "Plain Gun".
inline constexpr float kGunBearings[] = {-60, -20, 20, 60};
inline constexpr float kSentryBeyond = 20;  ///< m from "Plain Gun", away from the player
inline constexpr engine::Vec3 kFarSentryAt{0, 0, -35};

void registerTurretYard(engine::SceneRegistry& registry);

}  // namespace content::machines
