/*
 * Heals the player who uses the pickup and, with removeOnUse set, destroys it afterwards. start()
 * caches the player reached through the main camera, and PickUpItem() swaps in the user's own
 * FPSPlayer when it has one, so a null user falls back to the cached player. The health bar is
 * refreshed whether or not any healing took place.
 */
#include "combat/HealthPickup.h"

#include "combat/CameraControl.h"
#include "combat/CombatNames.h"
#include "combat/FPSPlayer.h"
#include "combat/Pickups.h"
#include "combat/StuckObjects.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Mathf.h"
#include "engine/ui/Slider.h"
#include "missions/ButtonController.h"

namespace game {

void HealthPickup::reflect(engine::Reflector<HealthPickup>& r) {
    r.field("healthToAdd", &HealthPickup::healthToAdd)
        .method(method::kPickUpItem, &HealthPickup::PickUpItem)
        .method("FreePooledObjects", &HealthPickup::FreePooledObjects);
}

void HealthPickup::start() {
    if (!FPSPlayer::Instance) return;
    CameraControl* cc = CameraControl::ofMainCamera(engine());
    if (!cc || !cc->playerObj) return;
    FPSPlayerComponent = cc->playerObj->getComponent<FPSPlayer>();
    pickups::ignorePlayer(gameObject(), cc);
}

void HealthPickup::PickUpItem(engine::GameObject* user) {
    if (user)
        if (FPSPlayer* p = user->getComponent<FPSPlayer>()) FPSPlayerComponent = p;
    FPSPlayer* player = FPSPlayerComponent.get();
    if (!player) return;
    // The comparison is strict: a player at exactly maximumHitPoints hears fullSound and the
    // pickup stays in place.
    if (player->hitPoints < player->maximumHitPoints) {
        player->HealPlayer(healthToAdd, false);
        pickups::playAt(*this, pickupSound, kSoundVolume);
        if (removeOnUse) {
            // Has to come before destroy(), while the object handed to freeStuckObjects() is still
            // in use.
            FreePooledObjects();
            engine().destroy(gameObject());
        }
    } else {
        pickups::playAt(*this, fullSound, kSoundVolume);
    }
    // The HUD bar shows the player's hit points after the pickup, as after damage.
    if (ButtonController* hud = ButtonController::Instance.get(); hud && hud->HealthbarObj)
        if (auto* s = hud->HealthbarObj->getComponent<engine::Slider>())
            s->setValue(engine::mathf::round(player->hitPoints));
}

void HealthPickup::FreePooledObjects() {
    freeStuckObjects(gameObject());
}

}  // namespace game
