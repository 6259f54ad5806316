// The hands of an NPC of the second kind on its rifle: in its animator's IK pass each hand
// reaches for its grip on the rifle and each elbow bends towards its hint, so the rifle stays
// in the hands whatever the clips do with the arms.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Animator;
}

namespace content::npc {

class NpcRifleGrip : public engine::Behaviour<NpcRifleGrip> {
public:
    engine::Ref<engine::Animator> animator;  ///< its own object's when left empty
    engine::Ref<engine::GameObject> rightHand, rightHandRotation, leftHand;  ///< the grips
    engine::Ref<engine::GameObject> rightElbow, leftElbow;                   ///< the hints

    void start() override;
    void onAnimatorIK(int layer) override;
};

}  // namespace content::npc
