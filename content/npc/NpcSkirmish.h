// The NPC skirmish: a grass yard on the navigation mesh with the "NPC Manager" and the player
// rig at the origin facing +z. Far off (over 200 from the spawn and from every other NPC) "Red1"
// and "Red2" (faction 2) and "Blue1" and "Blue2" (faction 3) stand watch 20 apart and fight
// until they lie as "NpcCorpse"s. Near the spawn: "Buddy" (faction 1, follows on use) 1.5
// ahead, "Walker" on a 3-point route, "Guide" led by two move triggers, a spawner of
// "SpawnedNpc" (3 at once, 5 in all, 2 s apart), "Stray" on a roof off the mesh, a wanderer and
// an edge trigger. In a closed pen out of sight two soldiers walk a route with state overlays,
// a point of interest, hiding spots and retreat records.
#pragma once

#include <string_view>

#include "engine/core/math/Vec.h"

namespace engine {
class GameObject;
class Scene;
class SceneRegistry;
}  // namespace engine

namespace content::npc {

inline constexpr std::string_view kScene = "NpcSkirmish";

// Where things are (m); the player's feet stand at the origin facing +z.
inline constexpr float kYardSize = 520;
inline constexpr engine::Vec3 kBuddy{0, 0, 1.5f};
inline constexpr engine::Vec3 kRed1{210, 0, 0}, kRed2{210, 0, 20};
inline constexpr engine::Vec3 kBlue1{230, 0, 0}, kBlue2{230, 0, 20};
inline constexpr engine::Vec3 kWalkerRoute[] = {{8, 0, 10}, {14, 0, 10}, {14, 0, 16}};
inline constexpr engine::Vec3 kGuide{-6, 0, 4};
inline constexpr engine::Vec3 kGuidePoints[] = {{-6, 0, 14}, {-6, 0, 26}};
inline constexpr engine::Vec3 kSpawner{20, 0, -10};
inline constexpr engine::Vec3 kRoof{-20, 0, 20};  ///< the shed's foot; its roof is 5 up
inline constexpr float kRoofHeight = 5;
inline constexpr engine::Vec3 kPen{-60, 0, -60};  ///< the closed pen's centre, out of sight
inline constexpr float kPenSize = 20, kPenWall = 3;

void registerNpcSkirmish(engine::SceneRegistry& registry);
/// The player's friends' NPC template ("Friend", faction 1, in green) with its corpse, for
/// scenes that bring allies (they need the "NPC Manager").
engine::GameObject& buildFriendTemplate(engine::Scene& scene);
void build(engine::Scene& scene);

}  // namespace content::npc
