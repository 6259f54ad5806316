// The left-hand grip of the weapon-holding model on the store screens: the screens name the
// grip of the weapon on show, and the model's animator reaches for it in its IK pass.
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
    engine::Ref<engine::GameObject> leftHandIkTarget;  ///< its transform is the hand's goal

    void awake() override { Instance = this; }
    void onAnimatorIK(int layer) override;
};

}  // namespace game
