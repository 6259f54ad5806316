// A wheel model that follows its wheel collider: the pose the collider gives it, turned by
// steering and rolling, every frame.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class WheelCollider;
}

namespace game {

class CarWheel : public engine::Behaviour<CarWheel> {
public:
    engine::Ref<engine::WheelCollider> targetWheel;

    void update() override;
};

}  // namespace game
