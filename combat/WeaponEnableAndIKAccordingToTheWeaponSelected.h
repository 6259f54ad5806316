// The hands of the action camera's third-person player model: per action-camera slot k the
// weapon model it holds, the hand targets, the flash and bullet templates and the model's
// pose; the inventory picks entry k for the mission. In the animator's IK pass the hands go
// to their targets.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Animator;
}

namespace game {

class WeaponEnableAndIKAccordingToTheWeaponSelected
    : public engine::Behaviour<WeaponEnableAndIKAccordingToTheWeaponSelected> {
public:
    static engine::ClassWide<engine::Ref<WeaponEnableAndIKAccordingToTheWeaponSelected>> Instance;

    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::GameObject> leftHandIkTarget, rightHandIKTarget;
    bool RightHandIK = false;
    // Parallel lists, indexed by the action-camera slot k.
    std::vector<engine::Ref<engine::GameObject>> WeaponModel, WeaponIk, WeaponIkRightHand, Muzzle,
        MuzzlePoint, ActionBullet;
    std::vector<float> MuzzleTime;                   ///< s
    std::vector<engine::Vec3> WeaponPos, WeaponRot;  ///< the model's local position and angles
    bool Rifle = false, Pistol = false, DualPistol = false;  ///< the model's pose

    /// Whether every list has entry `k`.
    bool hasSlot(int k) const;

    void awake() override;
    void onAnimatorIK(int layer) override;
};

}  // namespace game
