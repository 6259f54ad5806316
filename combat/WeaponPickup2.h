// A weapon pickup: gives the player the weapon of its slot (making room in a full inventory),
// or one clip's worth of rounds when it is already held. The rig's reach ray shows the
// weapon-pickup panel for it and the panel's button picks it up.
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
    int weaponToDrop = 0;  ///< the slot let go of to make room
    bool removeOnUse = true;
    float startTime = 0;  ///< s, game clock: the start of a timed removal
    std::shared_ptr<const engine::AudioClip> pickupSound, fullSound;

    static void reflect(engine::Reflector<WeaponPickup2>& r);

    void start() override;
    void PickUpItem();
    /// Plays the pickup sound and, when consumed, frees what is stuck in it and destroys its
    /// parent (its own object when it has none).
    void RemovePickup();
    void FreePooledObjects();
    /// Frees what is stuck in it and destroys its object once `waitTime` s have passed.
    engine::Routine DestroyWeapon(float waitTime);
};

}  // namespace game
