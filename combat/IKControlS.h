// The mounted-gun gunner's hand and look inverse kinematics: in the animator's IK pass the
// hands reach for the gun's grips and the head looks at its target while `ikActive` is set;
// the gunner's death clears it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace engine {
class Animator;
}

namespace game {

class IKControlS : public engine::Behaviour<IKControlS> {
public:
    static engine::ClassWide<engine::Ref<IKControlS>> Instance;

    engine::Ref<engine::Animator> animator;  ///< its own object's when left empty
    bool ikActive = false;
    engine::Ref<engine::GameObject> rightHandObj, leftHandObj, lookObj;  ///< grips, look target

    void start() override;
    void onAnimatorIK(int layer) override;
};

}  // namespace game
