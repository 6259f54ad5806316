// The older weapon pickup, reached by the reach ray's message: gives the weapon of its slot
// (making room in a full inventory), or tops up a held firearm below its limit by one clip;
// a held weapon it cannot top up makes it play its full sound and stay. A soldier's dropped
// weapon removes itself after a while (DestroyWeapon).
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace game {

class PlayerWeapons;

class WeaponPickup : public engine::Behaviour<WeaponPickup> {
public:
    static constexpr float kSoundVolume = 0.75f;

    engine::Ref<engine::GameObject> weaponObj;  ///< the inventory's object of this weapon
    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
    int weaponNumber = 0;  ///< the slot of the weapon this pickup gives
    int weaponToDrop = 0;  ///< the slot let go of to make room
    bool removeOnUse = true;
    float startTime = 0;  ///< s, game clock: the start of a timed removal
    std::shared_ptr<const engine::AudioClip> pickupSound, fullSound;

    static void reflect(engine::Reflector<WeaponPickup>& r);

    void start() override;
    void PickUpItem(engine::GameObject* user);
    /// Plays the pickup sound and, when consumed, frees what is stuck in it and destroys it.
    void RemovePickup();
    void FreePooledObjects();
    engine::Routine DestroyWeapon(float waitTime);
};

}  // namespace game
