// A health pickup: heals the player when below full health and is consumed; at full health
// it stays. The player reaches it through the rig's reach ray.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace game {

class FPSPlayer;

class HealthPickup : public engine::Behaviour<HealthPickup> {
public:
    static constexpr float kSoundVolume = 0.75f;

    engine::Ref<FPSPlayer> FPSPlayerComponent;
    float healthToAdd = 25;  ///< hit points
    bool removeOnUse = true;
    std::shared_ptr<const engine::AudioClip> pickupSound, fullSound;

    static void reflect(engine::Reflector<HealthPickup>& r);

    void start() override;
    void PickUpItem(engine::GameObject* user);
    void FreePooledObjects();
};

}  // namespace game
