// Spins its object at a steady rate about its own axes: a helicopter's rotor.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace game {

class vRotateObject : public engine::Behaviour<vRotateObject> {
public:
    engine::Vec3 rotationSpeed{0, 360, 0};  ///< degrees a second about the own axes

    static void reflect(engine::Reflector<vRotateObject>& r) {
        r.field("rotationSpeed", &vRotateObject::rotationSpeed);
    }
    void update() override;
};

}  // namespace game
