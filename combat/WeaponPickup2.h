// A weapon pickup: gives the player the weapon of its slot, or one clip's worth of rounds when
// it is already held. The rig's reach ray shows the weapon-pickup panel for it and the
// panel's button picks it up.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace game {

class PlayerWeapons;

class WeaponPickup2 : public engine::Behaviour<WeaponPickup2> {
public:
    static constexpr float kSoundVolume = 0.75f;

    engine::Ref<engine::GameObject> weaponObj;  ///< the inventory's object of this weapon
    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
    int weaponNumber = 0;  ///< the slot of the weapon this pickup gives
    int weaponToDrop = 0;
    bool removeOnUse = true;
    std::shared_ptr<const engine::AudioClip> pickupSound, fullSound;

    static void reflect(engine::Reflector<WeaponPickup2>& r);

    void start() override;
    void PickUpItem();
    void RemovePickup();
};

}  // namespace game
