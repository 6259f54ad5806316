/*
 * Sends a kit bullet's hit through WeaponEffects when an instance exists, and plays the receiver's
 * own effects either way.
 */
#include "combat/Hit_Body.h"

#include "combat/DamageManager.h"
#include "combat/WeaponEffects.h"

namespace game {

void Hit_Body::OnHit(const engine::RaycastHit& hit, const Bullet& bullet) {
    if (WeaponEffects* effects = WeaponEffects::Instance.get().get())
        effects->ImpactEffects(hit.collider, hit.point, false, false, hit.normal);
    HitReceiver::OnHit(hit, bullet);
}

}  // namespace game
