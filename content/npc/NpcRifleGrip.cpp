/*
 * Pins a character's hands and elbows to scene objects by writing goals, hints and full weights in
 * each IK callback.
 */
#include "content/npc/NpcRifleGrip.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace content::npc {

void NpcRifleGrip::start() {
    // An animator set beforehand is kept.
    if (!animator) animator = getComponent<engine::Animator>();
}

void NpcRifleGrip::onAnimatorIK(int /*layer*/) {
    engine::Animator* a = animator.get();
    if (!a) return;
    using engine::AvatarIKGoal;
    using engine::AvatarIKHint;
    const auto reach = [a](AvatarIKGoal goal, const engine::GameObject* at,
                           const engine::GameObject* turn) {
        // Without a grip the goal's weights stay untouched, so the clip keeps the hand.
        if (!at) return;
        a->setIKPositionWeight(goal, 1);
        a->setIKPosition(goal, at->transform().position());
        if (!turn) return;
        a->setIKRotationWeight(goal, 1);
        a->setIKRotation(goal, turn->transform().rotation());
    };
    // Without a rotation object of its own, the right hand takes its turn from the position grip,
    // as the left hand does.
    reach(AvatarIKGoal::RightHand, rightHand.get(),
          rightHandRotation ? rightHandRotation.get() : rightHand.get());
    reach(AvatarIKGoal::LeftHand, leftHand.get(), leftHand.get());
    const auto bend = [a](AvatarIKHint hint, const engine::GameObject* at) {
        if (!at) return;
        a->setIKHintPositionWeight(hint, 1);
        a->setIKHintPosition(hint, at->transform().position());
    };
    bend(AvatarIKHint::RightElbow, rightElbow.get());
    bend(AvatarIKHint::LeftElbow, leftElbow.get());
}

}  // namespace content::npc
