/*
 * Sets the time scale to 1 on start; the panel function opens the menu before hiding its own
 * parent object.
 */
#include "shell/DisableLoadingPanel.h"

#include "engine/core/Engine.h"

namespace game {

void DisableLoadingPanel::start() {
    timeControl().setTimeScale(1);
}

void DisableLoadingPanel::DisableLoadingPanelFunc() {
    if (MainMenu) MainMenu->setActive(true);
    if (engine::GameObject* p = gameObject().parent()) p->setActive(false);
}

}  // namespace game
