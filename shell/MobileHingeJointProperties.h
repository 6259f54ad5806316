// A plain record of hinge settings that no code reads.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace game {

class MobileHingeJointProperties : public engine::Behaviour<MobileHingeJointProperties> {
public:
    engine::Ref<engine::GameObject> rigid;
    engine::Vec3 Anchor, Axis, ConnectedAnchor;
    float Spring = 0, SpringDamper = 0;
};

}  // namespace game
