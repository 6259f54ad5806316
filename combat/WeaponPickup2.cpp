#include "combat/WeaponPickup2.h"

#include <algorithm>

#include "combat/CameraControl.h"
#include "combat/CombatNames.h"
#include "combat/Pickups.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "engine/core/Engine.h"

namespace game {

void WeaponPickup2::reflect(engine::Reflector<WeaponPickup2>& r) {
    r.field("weaponNumber", &WeaponPickup2::weaponNumber)
        .method(method::kPickUpItem, &WeaponPickup2::PickUpItem)
        .method("RemovePickup", &WeaponPickup2::RemovePickup);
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
        w->ammo = std::min(w->ammo + w->bulletsPerClip, w->maxAmmo);
    } else {
        if (inv->totalWeapons >= inv->maxWeapons && w->addsToTotalWeaps) {
            // One weapon makes room: the current one when it can go, else the first droppable
            // held one from the current slot on, wrapping to the start. It is let go of; the
            // thrown-out weapon object comes with the inventory's drop.
            weaponToDrop = -1;
            const int n = int(inv->weaponOrder.size());
            for (int k = 0; k < n && weaponToDrop < 0; ++k) {
                const int slot = (inv->currentWeapon + k) % n;
                if (WeaponBehavior* c = inv->behaviourAt(slot); c && c->haveWeapon && c->droppable)
                    weaponToDrop = slot;
            }
            if (WeaponBehavior* out = inv->behaviourAt(weaponToDrop)) {
                out->haveWeapon = false;
                out->dropWillDupe = false;
                w->dropWillDupe = true;
            }
        }
        w->haveWeapon = true;
        w->dropWillDupe = !removeOnUse;
        inv->startRoutine(inv->SelectWeapon(weaponNumber));
        inv->UpdateTotalWeapons();
    }
    RemovePickup();
}

void WeaponPickup2::RemovePickup() {
    pickups::playAt(*this, pickupSound, kSoundVolume);
    if (!removeOnUse) return;
    engine::GameObject* parent = gameObject().parent();
    engine().destroy(parent ? *parent : gameObject());
}

}  // namespace game
