/*
 * Gives the weapon at weaponNumber, or adds one clip to it when held, and in both cases finishes
 * through RemovePickup. The inventory cached by start must be there when PickUpItem runs,
 * otherwise it logs a warning and the pickup stays. A consumed pickup takes its parent object with
 * it, while the timed DestroyWeapon removes just its own object.
 */
#include "combat/WeaponPickup2.h"

#include <algorithm>

#include "combat/CameraControl.h"
#include "combat/CombatNames.h"
#include "combat/Pickups.h"
#include "combat/PlayerWeapons.h"
#include "combat/StuckObjects.h"
#include "combat/WeaponBehavior.h"
#include "engine/core/Engine.h"

namespace game {

void WeaponPickup2::reflect(engine::Reflector<WeaponPickup2>& r) {
    r.field("weaponNumber", &WeaponPickup2::weaponNumber)
        .method(method::kPickUpItem, &WeaponPickup2::PickUpItem)
        .method("RemovePickup", &WeaponPickup2::RemovePickup)
        .method("FreePooledObjects", &WeaponPickup2::FreePooledObjects)
        .method("DestroyWeapon", &WeaponPickup2::DestroyWeapon);
}

void WeaponPickup2::start() {
    log().info("Game Object Name : {0}", gameObject().name());
    CameraControl* cc = CameraControl::ofMainCamera(engine());
    if (!cc || !cc->weaponObj) return;
    PlayerWeaponsComponent = cc->weaponObj->getComponentInChildren<PlayerWeapons>(true);
    // The inventory numbers its weapons by slot, so the pickup's number is its slot.
    if (PlayerWeapons* inv = PlayerWeaponsComponent.get())
        if (WeaponBehavior* w = inv->behaviourAt(weaponNumber)) weaponObj = &w->gameObject();
    pickups::ignorePlayer(gameObject(), cc);
}

void WeaponPickup2::PickUpItem() {
    PlayerWeapons* inv = PlayerWeaponsComponent.get();
    WeaponBehavior* w = inv ? inv->behaviourAt(weaponNumber) : nullptr;
    if (!w) {
        log().warning("WeaponPickup2 '{0}': slot {1} holds no weapon", gameObject().path(),
                      weaponNumber);
        return;
    }
    if (w->haveWeapon) {
        // A weapon already at its limit gains nothing, and the pickup is still used. With 20
        // rounds, a clip of 30 and a limit of 40 the result is 40, not 50.
        w->ammo = std::min(w->ammo + w->bulletsPerClip, w->maxAmmo);
    } else {
        if (inv->totalWeapons == inv->maxWeapons && w->addsToTotalWeaps)
            pickups::makeRoom(*inv, *w, removeOnUse, weaponToDrop);
        w->haveWeapon = true;
        w->dropWillDupe = !removeOnUse;
        inv->startRoutine(inv->SelectWeapon(w->weaponNumber));
        inv->UpdateTotalWeapons();
    }
    RemovePickup();
}

void WeaponPickup2::RemovePickup() {
    pickups::playAt(*this, pickupSound, kSoundVolume);
    if (!removeOnUse) return;
    // Stuck objects are released first, since destroying the parent takes this object and its
    // children along.
    FreePooledObjects();
    engine::GameObject* parent = gameObject().parent();
    engine().destroy(parent ? *parent : gameObject());
}

void WeaponPickup2::FreePooledObjects() {
    freeStuckObjects(gameObject());
}

engine::Routine WeaponPickup2::DestroyWeapon(float waitTime) {
    startTime = time().time();
    // Ends strictly after startTime plus waitTime: started at 5 s with a wait of 10 s, it goes on
    // once the clock is past 15 s.
    co_await engine::WaitUntil{[this, waitTime] { return time().time() > startTime + waitTime; }};
    FreePooledObjects();
    engine().destroy(gameObject());
}

}  // namespace game
