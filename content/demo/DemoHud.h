// The demo canvas's behaviour: counts presses of the play button, shows the slider's value
// and the toggle's state, and keeps the loading ring and the preview image moving.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace content::demo {

class DemoHud : public engine::Behaviour<DemoHud> {
public:
    engine::Ref<engine::Text> status;       ///< "Presses: N  Aim: x  Sound: on"
    engine::Ref<engine::Image> ring;        ///< radial fill, goes round once per `ringPeriod`
    engine::Ref<engine::Image> bar;         ///< horizontal fill, follows the ring
    engine::Ref<engine::RawImage> preview;  ///< fades out and in
    float ringPeriod = 4;                   ///< seconds

    // The methods the demo's widgets call by name.
    static constexpr const char* kPlayName = "Play";
    static constexpr const char* kSetAimName = "SetAim";
    static constexpr const char* kSetSoundName = "SetSound";

    static void reflect(engine::Reflector<DemoHud>& r) {
        r.method(kPlayName, &DemoHud::Play)
            .method(kSetAimName, &DemoHud::SetAim)
            .method(kSetSoundName, &DemoHud::SetSound)
            .field("presses", &DemoHud::presses);
    }
    void start() override;
    void update() override;

    void Play();
    void SetAim(float value);
    void SetSound(bool on);

    int presses = 0;

private:
    void show();
    float aim_ = 0.3f;
    bool sound_ = true;
    bool fadingOut_ = true;
    float fadeClock_ = 0;
};

}  // namespace content::demo
