// The intro start component: shows the splash and goes on to the menu scene.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class VideoPlayer : public engine::Behaviour<VideoPlayer> {
public:
    static constexpr float kSplashSeconds = 0.5f;
    static constexpr const char* kLoadLevelName = "LoadLevel";

    engine::Ref<engine::GameObject> DornevicSplash;  ///< the splash; shown by the scene
    bool NextLevel = false;                          ///< go on to the menu at once

    static void reflect(engine::Reflector<VideoPlayer>& r) {
        r.field("NextLevel", &VideoPlayer::NextLevel)
            .method(kLoadLevelName, &VideoPlayer::LoadLevel);
    }
    void start() override;
    /// Opens the menu at its loading panel.
    void LoadLevel();
};

}  // namespace game
