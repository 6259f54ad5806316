#include "shell/ShowThePanels.h"

#include "engine/core/Engine.h"

namespace game {

engine::ClassWide<bool> ShowThePanels::showPanels{false};

void ShowThePanels::start() {
    showPanels = true;
    prefs().setInt("ShowRateUsPanel", 0);
}

void ShowThePanels::update() {
    prefs().setInt("STARTAPPADD", 1);
}

}  // namespace game
