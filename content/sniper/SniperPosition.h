// "SniperPosition": the sniper-position rig in a hide of sandbags on a field, looking along +z
// through its scope. On the scope's centre line stand "SniperTarget1" 60 m out (its head on
// the line, beyond its sight) and behind it, 90 m out, "SniperObjective", which a shot turns
// into the action shot; "SniperCamera" stands aside. Two soldiers patrol off the line within
// 40 m and shoot at the hide, whose health bar falls until the rig's death loses the level.
#pragma once

#include <string_view>

#include "engine/core/math/Vec.h"

namespace engine {
class Scene;
class SceneRegistry;
}  // namespace engine

namespace content::sniper {

inline constexpr std::string_view kScene = "SniperPosition";
inline constexpr std::string_view kTarget = "SniperTarget1";
inline constexpr std::string_view kObjective = "SniperObjective";
inline constexpr std::string_view kCamera = "SniperCamera";
inline constexpr std::string_view kPatrolA = "Patrol A", kPatrolB = "Patrol B";

// Where things are (m); the rig stands at the origin facing +z.
inline constexpr float kTargetZ = 60, kObjectiveZ = 90;
inline constexpr engine::Vec3 kCameraAt{24, 0, 70};  ///< the surveillance camera's pole foot
inline constexpr int kObjectives = 2;                ///< the camera counter's start

void registerSniperPosition(engine::SceneRegistry& registry);
void build(engine::Scene& scene);

}  // namespace content::sniper
