// Mission 14's root: switches its zoom object off when the mission starts.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class Level14 : public engine::Behaviour<Level14> {
public:
    engine::Ref<engine::GameObject> zoom;

    void start() override;
};

}  // namespace game
