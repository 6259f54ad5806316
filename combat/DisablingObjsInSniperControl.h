// Hides the listed objects when a sniper mission's scene starts.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class DisablingObjsInSniperControl : public engine::Behaviour<DisablingObjsInSniperControl> {
public:
    std::vector<engine::Ref<engine::GameObject>> Objs;

    void start() override {
        for (auto& obj : Objs)
            if (obj) obj->setActive(false);
    }
};

}  // namespace game
