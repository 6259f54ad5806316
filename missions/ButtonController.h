// The in-game HUD. For now the dog companion the retry button removes.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class ButtonController : public engine::Behaviour<ButtonController> {
public:
    static engine::Ref<ButtonController> Instance;

    engine::Ref<engine::GameObject> Dog;  ///< the mission's dog companion

    void awake() override { Instance = this; }
};

}  // namespace game
