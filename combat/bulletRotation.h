// The action camera's slow bullet. For now the class-wide reference to the live bullet (set
// when a copy wakes) and the target the shooter's side gives it; its flight, the cameras that
// follow it and the end of the action camera come with the action camera.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class bulletRotation : public engine::Behaviour<bulletRotation> {
public:
    static engine::ClassWide<engine::Ref<bulletRotation>> insctance;

    engine::Ref<engine::GameObject> Target;  ///< what the bullet flies to; none: straight on

    void awake() override { insctance = this; }
};

}  // namespace game
