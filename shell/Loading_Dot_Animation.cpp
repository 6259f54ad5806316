/*
 * Sets the panel preference to 0 before it requests the main menu scene.
 */
#include "shell/Loading_Dot_Animation.h"

#include "engine/core/Engine.h"
#include "shell/PrefKeys.h"
#include "shell/ShellNames.h"

namespace game {

void Loading_Dot_Animation::start() {
    prefs().setInt(pref::kPanelNumber, 0);
    engine().loadScene(scene::kMainMenu);
}

}  // namespace game
