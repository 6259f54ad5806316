/*
 * Clears the opening-ad preference, then loads the menu scene either at once, keeping the stored
 * panel number, or through a delayed LoadLevel that sets it to 0.
 */
#include "shell/VideoPlayer.h"

#include "engine/core/Engine.h"
#include "shell/PrefKeys.h"
#include "shell/ShellNames.h"

namespace game {

void VideoPlayer::start() {
    prefs().setInt(pref::kOpeningAd, 0);
    if (NextLevel) {
        engine().loadSceneAsync(scene::kMainMenu);
    } else {
        invoke(kLoadLevelName, kSplashSeconds);
    }
}

void VideoPlayer::LoadLevel() {
    prefs().setInt(pref::kPanelNumber, 0);
    engine().loadSceneAsync(scene::kMainMenu);
}

}  // namespace game
