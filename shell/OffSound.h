// A scene component whose start only reads whether its object is active.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class OffSound : public engine::Behaviour<OffSound> {
public:
    void start() override { wasActive = gameObject().activeSelf(); }
    bool wasActive = false;
};

}  // namespace game
