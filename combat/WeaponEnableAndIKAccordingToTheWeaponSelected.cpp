/*
 * Pins the player model's hands to target objects during the animator's IK pass, and tells callers
 * whether a slot index can be used with the parallel weapon lists. awake keeps an assigned
 * animator or looks one up on its own object; without one the IK pass does nothing.
 */
#include "combat/WeaponEnableAndIKAccordingToTheWeaponSelected.h"

#include "engine/anim/Animator.h"

namespace game {

engine::ClassWide<engine::Ref<WeaponEnableAndIKAccordingToTheWeaponSelected>>
    WeaponEnableAndIKAccordingToTheWeaponSelected::Instance;

namespace {

// Weight 1 for both position and rotation lets the target fully replace the animated hand pose.
void holdHand(engine::Animator& a, engine::AvatarIKGoal goal, const engine::GameObject& target) {
    a.setIKPositionWeight(goal, 1);
    a.setIKRotationWeight(goal, 1);
    a.setIKPosition(goal, target.transform().position());
    a.setIKRotation(goal, target.transform().rotation());
}

}  // namespace

// WeaponIkRightHand is not among the lists compared, so true says nothing about its length.
bool WeaponEnableAndIKAccordingToTheWeaponSelected::hasSlot(int k) const {
    const size_t n = size_t(k);
    return k >= 0 && n < WeaponModel.size() && n < WeaponIk.size() && n < Muzzle.size() &&
           n < MuzzlePoint.size() && n < ActionBullet.size() && n < MuzzleTime.size() &&
           n < WeaponPos.size() && n < WeaponRot.size();
}

void WeaponEnableAndIKAccordingToTheWeaponSelected::awake() {
    Instance = this;
    if (!anim) anim = gameObject().getComponent<engine::Animator>();
}

void WeaponEnableAndIKAccordingToTheWeaponSelected::onAnimatorIK(int /*layer*/) {
    engine::Animator* a = anim.get();
    if (!a) return;
    if (leftHandIkTarget) holdHand(*a, engine::AvatarIKGoal::LeftHand, *leftHandIkTarget);
    if (RightHandIK && rightHandIKTarget)
        holdHand(*a, engine::AvatarIKGoal::RightHand, *rightHandIKTarget);
}

}  // namespace game
