// "VillageYard": the environment kit's village street on a flat 200 m ground: four houses of
// one and two storeys along a road (one enterable, with stairs to its upper floor and a flat
// roof), cover, trees and a wreck; the player on the road, and two soldiers walking a route
// through the house's door and up its stairs. Its layout constants are what the tests check.
#pragma once

#include <string_view>

#include "content/env/Building.h"

namespace engine {
class Scene;
class SceneRegistry;
}  // namespace engine

namespace content::env {

inline constexpr std::string_view kVillageYard = "VillageYard";
inline constexpr float kVillageGround = 200;  ///< m across
inline constexpr engine::Vec3 kVillageSpawn{0, 0, -30};
inline constexpr const char* kStairHouse = "House A";
inline constexpr const char* kStairRoute = "Stair Route";  ///< its "WP0".. lead up the stairs
inline constexpr const char* kWalkers[] = {"Walker A", "Walker B"};

/// The enterable house: two storeys, the door in its front to the street, stairs, flat roof.
BuildingSpec stairHouse();

void buildVillageYard(engine::Scene& s);
void registerVillageYard(engine::SceneRegistry& registry);

}  // namespace content::env
