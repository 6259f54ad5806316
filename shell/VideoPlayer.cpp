#include "shell/VideoPlayer.h"

#include "engine/core/Engine.h"

namespace game {

void VideoPlayer::start() {
    prefs().setInt("Opening_ad", 0);
    if (NextLevel) {
        engine().loadSceneAsync("MainMenu");
    } else {
        invoke("LoadLevel", kSplashSeconds);
    }
}

void VideoPlayer::LoadLevel() {
    prefs().setInt("PanelNumber", 0);
    engine().loadSceneAsync("MainMenu");
}

}  // namespace game
