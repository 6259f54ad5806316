// A second settings panel: auto-target, sound, music and the fire-button toggles.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Toggle.h"

namespace game {

class SettingScript : public engine::Behaviour<SettingScript> {
public:
    static constexpr const char* kFirstFalseName = "FirstFalse";
    static constexpr float kFirstPassSeconds = 1.5f;  ///< the wake's own toggle change settles

    engine::Ref<engine::Toggle> AutoTargetButton;
    engine::Ref<engine::GameObject> FireButton;
    bool first = false;
    engine::Ref<engine::GameObject> BikeSound, JeepSound, TruckSound;
    engine::Ref<engine::GameObject> AudioListenerGameObject;
    engine::Ref<engine::GameObject> SoundButton, MusicButton, TwoShoot;

    static void reflect(engine::Reflector<SettingScript>& r);

    void awake() override;
    void FirstFalse() { first = false; }
    void AutoTarget();
    void Sound();
    void Music();
    void TwoShootFunc();
};

}  // namespace game
