// An injured hostage's group as the missions place it: the group (its walk-off animator off),
// child 0 the hostage lying across the approach, child 1 the unseen spot at chest height that
// the player's reach ray rests on to heal him, with the green cross over the hostage.
#pragma once

#include "engine/core/math/Vec.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class Healing;
class InjuredHostage;
}  // namespace game

namespace content::hostages {

inline constexpr float kSpotBefore = 1.5f;  ///< m from the hostage to the spot, along -z local

struct InjuredGroup {
    engine::GameObject* group = nullptr;
    game::InjuredHostage* hostage = nullptr;
    game::Healing* spot = nullptr;
};

/// The group `groupName` on the ground at `at` turned `yaw` degrees (the spot on its -z side),
/// under `parent` (may be null); its walk-off runs 3 m along world +x once the hostage is up.
InjuredGroup buildInjuredGroup(engine::Scene& s, const char* groupName, const engine::Vec3& at,
                               float yaw, engine::GameObject* parent = nullptr);

}  // namespace content::hostages
