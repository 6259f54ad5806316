// The ears of the scene, usually on a camera: the enabled listener that was enabled last
// hears every source from its object's pose. With none enabled nothing is heard.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class AudioSystem;

class AudioListener : public Behaviour<AudioListener> {
public:
    AudioListener() = default;
    /// A copy is a fresh listener: it joins the audio module when it is enabled.
    AudioListener(const AudioListener& o) : Behaviour<AudioListener>(o) {}
    ~AudioListener() override;

    void onEnable() override;
    void onDisable() override;

private:
    AudioSystem* system_ = nullptr;  ///< set while enabled
};

}  // namespace engine
