// The level fader: a full-screen image that fades in from a colour when a mission starts
// and fades out into a reload of the scene when the player dies or restarts.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Image;
}

namespace game {

class LevelLoadFade : public engine::Behaviour<LevelLoadFade> {
public:
    static constexpr float kHoldAfterLoad = 0.8f;  ///< s the fade-in waits after the load
    static constexpr float kSwitchOffDelay = 1;    ///< s after the reload request
    static constexpr const char* kSwitchOffName = "SwitchOff";

    engine::Ref<engine::GameObject> LevelLoadFadeobj;
    engine::Ref<engine::Image> fadeImage;

    static void reflect(engine::Reflector<LevelLoadFade>& r);

    void FadeAndLoadLevel(engine::Color color, float fadeLength, bool fadeIn);
    /// From the image's colour to transparent over `fadeLength` s, once kHoldAfterLoad has
    /// passed since the scene loaded; then the fader switches off.
    engine::Routine DoFadeIn(float fadeLength);
    /// From transparent to opaque over `fadeLength` s, then the active scene loads again.
    engine::Routine DoFadeOut(float fadeLength);
    void SwitchOff();
};

}  // namespace game
