// An ammunition pickup: refills the reserve of every weapon of the inventory that is short
// of rounds and is consumed, or returns to the object pool it came from. The player reaches it
// through the rig's reach ray.
#pragma once

#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class PlayerWeapons;

class AmmoPickup : public engine::Behaviour<AmmoPickup> {
public:
    static constexpr std::string_view kWatchAdName = "Ammo_Pickup(ForWatchAddButton)";
    static constexpr std::string_view kGrenadeName = "Frag Grenade";
    static constexpr float kSoundVolume = 0.75f;

    static engine::ClassWide<engine::Ref<AmmoPickup>> Instance;

    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
    int objectPoolIndex = 0;  ///< pool registry entry; 0: placed in the scene, destroyed when used
    bool removeOnUse = true;
    std::shared_ptr<const engine::AudioClip> pickupSound, fullSound;
    int ammoToAdd = 1;

    static void reflect(engine::Reflector<AmmoPickup>& r);

    void start() override;
    /// Refills every weapon short of rounds, with a sound for each; consumed once when any
    /// was refilled.
    void PickUpItem(engine::GameObject* user);
    /// Frees what is stuck in it, then goes back to the object pool (a pooled pickup) or is
    /// destroyed.
    void RemovePickup();
    void FreePooledObjects();
};

}  // namespace game
