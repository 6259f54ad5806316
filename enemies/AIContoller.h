// The traffic manager: it hands the traffic cars the player they brake for.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class AIContoller : public engine::Behaviour<AIContoller> {
public:
    static engine::ClassWide<engine::Ref<AIContoller>> manager;

    engine::Ref<engine::GameObject> player;  ///< the traffic cars brake near it

    void awake() override { manager = this; }
};

}  // namespace game
