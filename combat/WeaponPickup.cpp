/*
 * Hands the inventory's weapon at weaponNumber to the player, or turns the pickup into ammunition
 * when that weapon is already held. start caches the inventory through the main camera, and
 * PickUpItem relies on it, warning and giving nothing when the slot yields no weapon. A successful
 * use ends in RemovePickup, which destroys the object only when removeOnUse is set.
 */
#include "combat/WeaponPickup.h"

#include <algorithm>

#include "combat/CameraControl.h"
#include "combat/CombatNames.h"
#include "combat/Pickups.h"
#include "combat/PlayerWeapons.h"
#include "combat/StuckObjects.h"
#include "combat/WeaponBehavior.h"
#include "engine/core/Engine.h"

namespace game {

void WeaponPickup::reflect(engine::Reflector<WeaponPickup>& r) {
    r.field("weaponNumber", &WeaponPickup::weaponNumber)
        .method(method::kPickUpItem, &WeaponPickup::PickUpItem)
        .method("RemovePickup", &WeaponPickup::RemovePickup)
        .method("FreePooledObjects", &WeaponPickup::FreePooledObjects)
        .method("DestroyWeapon", &WeaponPickup::DestroyWeapon);
}

void WeaponPickup::start() {
    CameraControl* cc = CameraControl::ofMainCamera(engine());
    if (!cc || !cc->weaponObj) return;
    PlayerWeaponsComponent = cc->weaponObj->getComponentInChildren<PlayerWeapons>(true);
    if (PlayerWeapons* inv = PlayerWeaponsComponent.get())
        if (WeaponBehavior* w = inv->behaviourAt(weaponNumber)) weaponObj = &w->gameObject();
    pickups::ignorePlayer(gameObject(), cc);
}

void WeaponPickup::PickUpItem(engine::GameObject* /*user*/) {
    PlayerWeapons* inv = PlayerWeaponsComponent.get();
    WeaponBehavior* w = inv ? inv->behaviourAt(weaponNumber) : nullptr;
    if (!w) {
        log().warning("WeaponPickup '{0}': slot {1} holds no weapon", gameObject().path(),
                      weaponNumber);
        return;
    }
    if (w->haveWeapon) {
        // Topping up needs all three conditions, so a reusable pickup adds no rounds to a held
        // weapon. The sum is capped: 85 rounds plus a clip of 30 with a limit of 100 gives 100.
        if (w->ammo < w->maxAmmo && removeOnUse && !w->isMelee()) {
            w->ammo = std::min(w->ammo + w->bulletsPerClip, w->maxAmmo);
            RemovePickup();
        } else {
            pickups::playAt(*this, fullSound, kSoundVolume);
        }
        return;
    }
    // Room is made before haveWeapon is set; the recount has to follow that change.
    if (inv->totalWeapons == inv->maxWeapons && w->addsToTotalWeaps)
        pickups::makeRoom(*inv, *w, removeOnUse, weaponToDrop);
    w->haveWeapon = true;
    w->dropWillDupe = !removeOnUse;
    inv->startRoutine(inv->SelectWeapon(w->weaponNumber));
    inv->UpdateTotalWeapons();
    RemovePickup();
}

void WeaponPickup::RemovePickup() {
    pickups::playAt(*this, pickupSound, kSoundVolume);
    if (!removeOnUse) return;
    FreePooledObjects();
    engine().destroy(gameObject());
}

void WeaponPickup::FreePooledObjects() {
    freeStuckObjects(gameObject());
}

// The condition reads startTime on each check, so a second call also pushes back a wait already
// running. removeOnUse has no say here.
engine::Routine WeaponPickup::DestroyWeapon(float waitTime) {
    startTime = time().time();
    co_await engine::WaitUntil{[this, waitTime] { return time().time() > startTime + waitTime; }};
    FreePooledObjects();
    engine().destroy(gameObject());
}

}  // namespace game
