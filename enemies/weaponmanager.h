// A soldier's weapon manager, on a child of the soldier root: shows the weapon the soldier
// holds, hides the others, and wires the held weapon's hand targets, muzzle effects and shot
// sound into the IK handler and the attack behaviour. CharacterStats starts it.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "enemies/WeaponReferences.h"
#include "engine/core/Behaviour.h"

namespace game {
class AttackBehavior;
}

namespace game::AI {

class IKHandler;

class weaponmanager : public engine::Behaviour<weaponmanager> {
public:
    int maxWeapons = 2;
    std::vector<WeaponReferences> availableWeapons;
    int weaponIndex = 0;
    std::vector<WeaponReferences> Weapons;  ///< the soldier's weapons (scene content)
    /// The weapon held; none before Init or when `weaponIndex` names no weapon.
    std::optional<WeaponReferences> currentWeapon;
    engine::Ref<IKHandler> ikHandler;
    engine::Ref<AttackBehavior> attBehaviour;
    engine::Ref<engine::GameObject> weaponHolder;  ///< the first child; the IK places it
    bool HoldWeapon = true;

    static void reflect(engine::Reflector<weaponmanager>& r);

    void Init();
    void CloseAllWeapons();
    void SwitchWeapon(int desiredIndex);
    void SwitchWeaponWithTargetWeapon(const WeaponReferences& targetWeapon);
    /// The last weapon whose id is `weaponID`, or none.
    const WeaponReferences* ReturnWeaponWithID(std::string_view weaponID) const;
    const WeaponReferences* ReturnCurrentWeapon() const {
        return currentWeapon ? &*currentWeapon : nullptr;
    }

private:
    void takeUp(const WeaponReferences& weapon);
};

}  // namespace game::AI
