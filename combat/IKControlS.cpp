/*
 * Steers an animator's hands and gaze from inside its IK pass. start() publishes the component as
 * Instance and settles which animator to use; onAnimatorIK() then either lets go or pulls toward
 * the assigned targets at full weight.
 */
#include "combat/IKControlS.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace game {

engine::ClassWide<engine::Ref<IKControlS>> IKControlS::Instance;

void IKControlS::start() {
    // Each start() overwrites Instance, so the component started last is the one found through it.
    Instance = this;
    if (!animator) animator = getComponent<engine::Animator>();
}

void IKControlS::onAnimatorIK(int /*layer*/) {
    engine::Animator* a = animator.get();
    if (!a) return;
    using engine::AvatarIKGoal;
    if (!ikActive) {
        // The left hand keeps whatever the pass set: only the right hand and the look let go.
        a->setIKPositionWeight(AvatarIKGoal::RightHand, 0);
        a->setIKRotationWeight(AvatarIKGoal::RightHand, 0);
        a->setLookAtWeight(0);
        return;
    }
    // An empty target is skipped without resetting its weight; the same holds for both hands
    // below.
    if (lookObj) {
        a->setLookAtWeight(1);
        a->setLookAtPosition(lookObj->transform().position());
    }
    const auto reach = [a](AvatarIKGoal goal, const engine::GameObject& grip) {
        a->setIKPositionWeight(goal, 1);
        a->setIKRotationWeight(goal, 1);
        a->setIKPosition(goal, grip.transform().position());
        a->setIKRotation(goal, grip.transform().rotation());
    };
    if (rightHandObj) reach(AvatarIKGoal::RightHand, *rightHandObj);
    if (leftHandObj) reach(AvatarIKGoal::LeftHand, *leftHandObj);
}

}  // namespace game
