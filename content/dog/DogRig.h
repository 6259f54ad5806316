// The dog rig that on-foot scenes add beside the player rig: the four dogs (only the chosen
// one wakes), the point behind the player, the dog's perception trigger under the player and
// the HUD's attack button.
#pragma once

#include <array>

#include "content/rig/PlayerRig.h"
#include "content/rig/RigHud.h"
#include "engine/core/math/Vec.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class DogSigth;
}

namespace content::dog {

inline constexpr const char* kPlayerBack = "PlayerBack";
inline constexpr const char* kDogSight = "DogSight";
inline constexpr const char* kDogAttackButton = "DogAttackButton";
inline constexpr float kPlayerBackDistance = 2;  ///< m behind the player
inline constexpr float kSightRadius = 20;        ///< m, the perception trigger
inline constexpr float kSightAngle = 30;         ///< degrees from the player's facing
inline constexpr float kStoppingDistance = 2;    ///< m, the dog's agent while it follows
inline constexpr int kDogCount = 4;

struct DogRig {
    std::array<engine::GameObject*, kDogCount> dogs{};  ///< "Dog 1" .. "Dog 4", off
    engine::GameObject* playerBack = nullptr;
    game::DogSigth* sight = nullptr;
    engine::GameObject* button = nullptr;
};

/// "PlayerBack" under the rig's player, kPlayerBackDistance behind him; made once.
engine::GameObject& playerBack(engine::Scene& s, const rig::PlayerRig& rig);
/// The dogs at `dogsAt` facing the player's way, their perception on the rig and the attack
/// button on `hud`, which also learns the dog.
DogRig addDogRig(engine::Scene& s, const rig::PlayerRig& rig, const rig::RigHud& hud,
                 const engine::Vec3& dogsAt);

}  // namespace content::dog
