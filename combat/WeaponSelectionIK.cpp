#include "combat/WeaponSelectionIK.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace game {

engine::ClassWide<engine::Ref<WeaponSelectionIK>> WeaponSelectionIK::Instance;

void WeaponSelectionIK::onAnimatorIK(int /*layer*/) {
    engine::Animator* a = anim.get();
    engine::GameObject* target = leftHandIkTarget.get();
    if (!a || !target) return;
    using engine::AvatarIKGoal;
    a->setIKPositionWeight(AvatarIKGoal::LeftHand, 1);
    a->setIKRotationWeight(AvatarIKGoal::LeftHand, 1);
    a->setIKPosition(AvatarIKGoal::LeftHand, target->transform().position());
    a->setIKRotation(AvatarIKGoal::LeftHand, target->transform().rotation());
}

}  // namespace game
