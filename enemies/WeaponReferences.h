// One weapon a soldier can hold: its model and the IK targets, muzzle effects and stats the
// weapon manager wires into the body when the weapon is taken up. Plain scene content.
#pragma once

#include <string>
#include <vector>

#include "enemies/WeaponStats.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game::AI {

struct WeaponReferences {
    std::string weaponId;
    engine::Ref<engine::GameObject> weaponModel;
    engine::Ref<engine::Animator> modelAnimator;  ///< none for a model without moving parts
    engine::Ref<engine::GameObject> ikHolder;     ///< parent of the hand targets
    engine::Ref<engine::GameObject> rightHandTarget, rightHandRotation, leftHandTarget, lookTarget;
    /// Filled from the model's particle systems when the manager starts.
    std::vector<engine::Ref<engine::ParticleSystem>> muzzle;
    WeaponStats weaponStats;
    engine::Ref<engine::GameObject> rightElbowTarget, leftElbowTarget;
    bool dis_LHIK_notAiming = false;  ///< the left hand stays off the weapon unless aiming
    int carryingAmmo = 1000;
    int maxAmmo = 1000;
};

}  // namespace game::AI
