// "VillageYard": the environment kit's village street on a flat 200 m ground: four houses of
// one and two storeys along a road (one enterable, with stairs to its upper floor and a flat
// roof; a second two-storey house with stairs too), cover, trees and a wreck; the player on
// the road, and two soldiers each walking a route through a door and up the stairs. Its layout
// constants are what the tests check.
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
/// Walker A walks the first route, up the stairs of "House A", walker B the second, up those
/// of "House C": "WP0" in the street, through the door, up the stairs, "WP4" in the room.
inline constexpr const char* kStairRoutes[] = {"Stair Route A", "Stair Route C"};
inline constexpr const char* kWalkers[] = {"Walker A", "Walker B"};

/// The enterable house: two storeys, the door in its front to the street, stairs, flat roof.
BuildingSpec stairHouse();

void buildVillageYard(engine::Scene& s);
void registerVillageYard(engine::SceneRegistry& registry);

}  // namespace content::env
