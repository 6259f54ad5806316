// The left hand of the weapon-holding model on the store and selection screens: the screens
// set the grip of the weapon on show, and the animator's IK pass puts the hand there.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace engine {
class Animator;
}

namespace game {

class WeaponSelectionIK : public engine::Behaviour<WeaponSelectionIK> {
public:
    static engine::ClassWide<engine::Ref<WeaponSelectionIK>> Instance;

    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::GameObject> leftHandIkTarget;  ///< written by the store screens

    void awake() override;
    void onAnimatorIK(int layer) override;
};

}  // namespace game
