/*
 * Raises a class-wide flag and clears the rate-us preference once at start, then rewrites the
 * start-app preference every frame.
 */
#include "shell/ShowThePanels.h"

#include "engine/core/Engine.h"
#include "shell/PrefKeys.h"

namespace game {

engine::ClassWide<bool> ShowThePanels::showPanels{false};

void ShowThePanels::start() {
    showPanels = true;
    prefs().setInt(pref::kShowRateUsPanel, 0);
}

void ShowThePanels::update() {
    prefs().setInt(pref::kSTARTAPPADD, 1);
}

}  // namespace game
