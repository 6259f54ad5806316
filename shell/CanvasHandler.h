// The in-level panel flags: the first raised flag opens its panel (game over, complete, quit
// or settings).
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class CanvasHandler : public engine::Behaviour<CanvasHandler> {
public:
    static engine::ClassWide<bool> GameOver_bool, GameComplete_bool, GameQuit_bool, Setting_bool;

    engine::Ref<engine::GameObject> GameComplete, GameOver, Quit, Setting;
    std::vector<engine::Ref<engine::GameObject>> CanvasesWhichYouWantToDisable;

    void awake() override;
    void update() override;
};

}  // namespace game
