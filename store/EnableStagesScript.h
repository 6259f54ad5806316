// A stage-panel component that holds two objects and does nothing with them.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class EnableStagesScript : public engine::Behaviour<EnableStagesScript> {
public:
    engine::Ref<engine::GameObject> EnableScript;
    engine::Ref<engine::GameObject> EnableScript2;
};

}  // namespace game
