/*
 * Follows the same flow as Hit_Box: look up the DamageManager once, forward the scaled hit, then
 * play the base effects.
 */
#include "combat/Hit_Head.h"

#include "combat/DamageManager.h"

namespace game {

void Hit_Head::start() {
    if (!damageManage) damageManage = DamageManager::below(gameObject());
}

void Hit_Head::OnHit(const engine::RaycastHit& hit, const Bullet& bullet) {
    if (DamageManager* target = damageManage.get())
        target->TakeKitHit(*this, DamageMult, hit, bullet);
    HitReceiver::OnHit(hit, bullet);
}

}  // namespace game
