// The mounted-gun gunner's hand and look inverse kinematics. For now its class-wide
// reference and its switch, which the gunner's death clears; the IK pass comes with the
// mounted gun.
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

    engine::Ref<engine::Animator> animator;
    bool ikActive = false;
    engine::Ref<engine::GameObject> rightHandObj, leftHandObj, lookObj;  ///< grips, look target

    void start() override { Instance = this; }
};

}  // namespace game
