// The car yard: the player's car at the origin facing +Z (the car controller without an AI
// driver, tagged "Player", its CharacterStats, the HUD health slider at 1) and "Plain Gun" 10
// ahead facing it; each hit of the gun takes 0.1 of the slider, and at 0 the car stops and the
// mission is lost.
#pragma once

#include <string_view>

namespace engine {
class SceneRegistry;
}

namespace content::machines {

inline constexpr std::string_view kCarYard = "CarYard";
inline constexpr const char* kPlayerCar = "Player Car";
inline constexpr float kCarGunDistance = 10;

void registerCarYard(engine::SceneRegistry& registry);

}  // namespace content::machines
