// Writes the rate-us and start-app flags.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class ShowThePanels : public engine::Behaviour<ShowThePanels> {
public:
    static engine::ClassWide<bool> showPanels;

    void start() override;
    void update() override;
};

}  // namespace game
