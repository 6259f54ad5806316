/*
 * Tops up the inventory's weapons in one pass and then retires the pickup. The inventory is looked
 * up once at start, through the main camera's control, and without it a pick-up call does nothing.
 * If some weapon was below its maximum and removeOnUse is set, the call ends in removal, which
 * frees stuck objects first, then tries the pool, then destroys the object.
 */
#include "combat/AmmoPickup.h"

#include <algorithm>

#include "combat/CameraControl.h"
#include "combat/CombatNames.h"
#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/Pickups.h"
#include "combat/PlayerWeapons.h"
#include "combat/StuckObjects.h"
#include "combat/WeaponBehavior.h"
#include "combat/YoltObjectPool.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "missions/ButtonController.h"

namespace game {

engine::ClassWide<engine::Ref<AmmoPickup>> AmmoPickup::Instance;

void AmmoPickup::reflect(engine::Reflector<AmmoPickup>& r) {
    r.method(method::kPickUpItem, &AmmoPickup::PickUpItem)
        .method("RemovePickup", &AmmoPickup::RemovePickup)
        .method("FreePooledObjects", &AmmoPickup::FreePooledObjects);
}

void AmmoPickup::start() {
    // The shared Instance is set by a pickup with this exact name, and only if a player exists by
    // then.
    if (FPSPlayer::Instance && gameObject().name() == kWatchAdName) Instance = this;
    CameraControl* cc = CameraControl::ofMainCamera(engine());
    if (!cc || !cc->weaponObj) return;
    PlayerWeaponsComponent = cc->weaponObj->getComponentInChildren<PlayerWeapons>(true);
    if (PlayerWeaponsComponent) pickups::ignorePlayer(gameObject(), cc);
}

void AmmoPickup::PickUpItem(engine::GameObject* /*user*/) {
    PlayerWeapons* inv = PlayerWeaponsComponent.get();
    if (!inv) return;
    bool used = false;
    for (size_t i = 0; i < inv->weaponOrder.size(); ++i) {
        WeaponBehavior* w = inv->behaviourAt(int(i));
        if (!w) continue;
        if (w->ammo >= w->maxAmmo) {
            pickups::playAt(*this, fullSound, kSoundVolume);
            continue;
        }
        // ammoToAdd picks the branch: with a maximum of 90 and 30 to add, a reserve of 70 would
        // pass the maximum and becomes 90, while 20 goes up to AmmoToRefil if that is higher.
        if (w->ammo + ammoToAdd > w->maxAmmo) {
            w->ammo = w->maxAmmo;
        } else {
            // A reserve already above the refill keeps its rounds.
            w->ammo = std::max(w->ammo, w->AmmoToRefil);
            if (w->gameObject().name() == kGrenadeName)
                if (ButtonController* hud = ButtonController::Instance.get();
                    hud && hud->GernadeText)
                    if (auto* t = hud->GernadeText->getComponent<engine::Text>())
                        t->text = std::to_string(w->ammo);
        }
        pickups::playAt(*this, pickupSound, kSoundVolume);
        used = true;
    }
    // Kept after the loop, since removal may destroy this object; if all weapons were full, the
    // pickup stays.
    if (used && removeOnUse) RemovePickup();
}

void AmmoPickup::FreePooledObjects() {
    freeStuckObjects(gameObject());
}

void AmmoPickup::RemovePickup() {
    FreePooledObjects();
    YoltObjectPool* pool = YoltObjectPool::instance.get();
    // Index 0 skips the pool; a missing pool or a refused return falls through to destruction.
    if (objectPoolIndex != 0 && pool && pool->RecyclePooledObj(objectPoolIndex, &gameObject()))
        return;
    if (objectPoolIndex != 0)
        log().warning("AmmoPickup '{0}': pool entry {1} does not hold it; destroyed",
                      gameObject().path(), objectPoolIndex);
    engine().destroy(gameObject());
}

}  // namespace game
