#include "combat/AmmoPickup.h"

#include "combat/CameraControl.h"
#include "combat/CombatNames.h"
#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/Pickups.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "missions/ButtonController.h"

namespace game {

engine::ClassWide<engine::Ref<AmmoPickup>> AmmoPickup::Instance;

void AmmoPickup::reflect(engine::Reflector<AmmoPickup>& r) {
    r.method(method::kPickUpItem, &AmmoPickup::PickUpItem);
}

void AmmoPickup::start() {
    if (FPSPlayer::Instance && gameObject().name() == kWatchAdName) Instance = this;
    CameraControl* cc = CameraControl::ofMainCamera(engine());
    if (!cc || !cc->weaponObj) return;
    PlayerWeaponsComponent = cc->weaponObj->getComponentInChildren<PlayerWeapons>(true);
    if (PlayerWeaponsComponent) pickups::ignorePlayer(gameObject(), cc);
}

void AmmoPickup::PickUpItem(engine::GameObject* /*user*/) {
    PlayerWeapons* inv = PlayerWeaponsComponent.get();
    if (!inv) return;
    for (size_t i = 0; i < inv->weaponOrder.size(); ++i) {
        WeaponBehavior* w = inv->behaviourAt(int(i));
        if (!w) continue;
        if (w->ammo >= w->maxAmmo) {
            pickups::playAt(*this, fullSound, kSoundVolume);
            continue;
        }
        if (w->ammo + ammoToAdd > w->maxAmmo) {
            w->ammo = w->maxAmmo;
        } else {
            w->ammo = w->AmmoToRefil;
            if (w->gameObject().name() == kGrenadeName)
                if (ButtonController* hud = ButtonController::Instance.get();
                    hud && hud->GernadeText)
                    if (auto* t = hud->GernadeText->getComponent<engine::Text>())
                        t->text = std::to_string(w->ammo);
        }
        pickups::playAt(*this, pickupSound, kSoundVolume);
        // Pooled pickups return to the object pool once it exists; until then every used
        // pickup is destroyed (twice in a frame is harmless: destruction is deferred).
        if (removeOnUse) engine().destroy(gameObject());
    }
}

}  // namespace game
