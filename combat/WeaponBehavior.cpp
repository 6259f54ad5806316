#include "combat/WeaponBehavior.h"

namespace game {

void WeaponBehavior::reflect(engine::Reflector<WeaponBehavior>& r) {
    using W = WeaponBehavior;
    r.field("haveWeapon", &W::haveWeapon)
        .field("weaponNumber", &W::weaponNumber)
        .field("ammo", &W::ammo)
        .field("bulletsLeft", &W::bulletsLeft)
        .field("bulletsPerClip", &W::bulletsPerClip)
        .field("bulletsToReload", &W::bulletsToReload);
}

void WeaponBehavior::CancelWeaponPull(bool /*neutralAnim*/) {
    // The "Neutral" trigger of the weapon's animator comes with the weapon's animations.
    fireOnReleaseState = pullAnimState = releaseAnimState = false;
    fireHoldTimer = fireHoldMult = 0;
}

}  // namespace game
