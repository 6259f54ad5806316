// A rear-light mesh tinted at start: red, else yellow.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace game {

class ChangingMeshBackLight_Color : public engine::Behaviour<ChangingMeshBackLight_Color> {
public:
    static constexpr engine::Color kRed{1, 0, 0, 1};
    static constexpr engine::Color kYellow{1, 0.92f, 0.016f, 1};

    bool Red = false, Yellow = false;

    void start() override;
};

}  // namespace game
