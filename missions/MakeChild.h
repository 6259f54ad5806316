// Re-parents up to three objects under one parent when the scene starts, keeping their world
// poses: scene pieces that are authored apart but must move together.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class MakeChild : public engine::Behaviour<MakeChild> {
public:
    engine::Ref<engine::GameObject> Child, Child2, Child3, Parent;

    void start() override;
};

}  // namespace game
