// A tyre model that copies the rotation of another (its wheel's) every frame.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class TyreRotation1 : public engine::Behaviour<TyreRotation1> {
public:
    engine::Ref<engine::GameObject> Tyre;

    void update() override;
};

}  // namespace game
