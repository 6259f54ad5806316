/*
 * Pins the left hand of an animated model to a target object. Each IK pass copies the target's
 * current position and rotation into the hand's goal at full weight, so a target that moves is
 * followed.
 */
#include "combat/WeaponSelectionIK.h"

#include "engine/anim/Animator.h"

namespace game {

engine::ClassWide<engine::Ref<WeaponSelectionIK>> WeaponSelectionIK::Instance;

void WeaponSelectionIK::awake() {
    Instance = this;
    if (!anim) anim = gameObject().getComponent<engine::Animator>();
}

void WeaponSelectionIK::onAnimatorIK(int /*layer*/) {
    engine::Animator* a = anim.get();
    // With no animator or no target, the pass leaves the goal untouched.
    if (!a || !leftHandIkTarget) return;
    const engine::Transform& t = leftHandIkTarget->transform();
    a->setIKPositionWeight(engine::AvatarIKGoal::LeftHand, 1);
    a->setIKRotationWeight(engine::AvatarIKGoal::LeftHand, 1);
    a->setIKPosition(engine::AvatarIKGoal::LeftHand, t.position());
    a->setIKRotation(engine::AvatarIKGoal::LeftHand, t.rotation());
}

}  // namespace game
