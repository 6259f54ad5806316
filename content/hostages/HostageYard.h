// "HostageYard": the player at the origin facing +z and "Hostage" 10 ahead facing him, who
// walks round to the point behind him and keeps to it as he moves.
#pragma once

#include "engine/core/math/Vec.h"

namespace engine {
class GameObject;
class Scene;
class SceneRegistry;
}  // namespace engine

namespace content::rig {
struct PlayerRig;
}

namespace content::hostages {

inline constexpr const char* kHostageYard = "HostageYard";
inline constexpr float kHostageYardSize = 60;  ///< m across
inline constexpr engine::Vec3 kHostageAt{0, 0, 10};
inline constexpr float kHostageSpeed = 1.5f;     ///< m/s, the agent's
inline constexpr float kHostageStopping = 1.5f;  ///< m

/// A following hostage named `name` at `at` facing `facing`, after the rig's player.
engine::GameObject& placeFollowingHostage(engine::Scene& s, const rig::PlayerRig& rig,
                                          const char* name, const engine::Vec3& at,
                                          const engine::Vec3& facing);

void registerHostageYard(engine::SceneRegistry& registry);

}  // namespace content::hostages
