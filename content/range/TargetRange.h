// The target range: the player rig facing +Z with the pistol only (no spread, no kick) before
// three dummy soldiers that die by body part for points ("Dummy A" 10 m ahead with its head
// under the crosshair at spawn, "Dummy B" 30 m ahead on a plinth with its chest on the same
// line, "Dummy C" aside), a block per surface tag, a "Scientist" objective, a car that wears
// down on metal and a counted surveillance camera, under the rig's HUD with the mission
// read-outs.
#pragma once

#include <string_view>

#include "engine/core/math/Vec.h"

namespace engine {
class Scene;
class SceneRegistry;
}  // namespace engine

namespace content::targetrange {

inline constexpr std::string_view kScene = "TargetRange";

// Where things are (m); the player starts at the origin facing +Z.
inline constexpr float kDummyAZ = 10, kDummyBZ = 30;
inline constexpr engine::Vec3 kDummyC{7, 0, 14};
inline constexpr float kHeadY = 1.65f, kChestY = 1.3f;  ///< m above a dummy's feet
inline constexpr int kDummies = 3;
inline constexpr int kGrenades = 3;  ///< in the rig's grenade slot
inline constexpr float kDummyHealth = 100;
// Points per body part.
inline constexpr int kHeadPoints = 25, kChestPoints = 15, kLegPoints = 10, kArmPoints = 5;
/// The surveillance camera the camera counter counts: also the action shot's target.
inline constexpr engine::Vec3 kCameraAt{10, 3, 24};
inline constexpr float kSurfaceZ = 18,
                       kSurfaceX0 = -24;  ///< the row of surface blocks, left of the line

void registerScenes(engine::SceneRegistry& registry);
void build(engine::Scene& scene);

}  // namespace content::targetrange
