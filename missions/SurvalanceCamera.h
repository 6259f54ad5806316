// A surveillance-camera objective. For now the fields the weapons switch off when they
// destroy it; its sight and alarm come with the missions.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class AudioSource;
}

namespace game {

class SurvalanceCamera : public engine::Behaviour<SurvalanceCamera> {
public:
    bool ActiveActionCam = false;                 ///< a hit on it may start the action camera
    engine::Ref<engine::AudioSource> AlarmSound;  ///< its alarm
    engine::Ref<engine::GameObject> HUD;          ///< carries its HUD marker
};

}  // namespace game
