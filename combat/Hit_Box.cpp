/*
 * Forwards a kit hit to a DamageManager, which start() looks up unless one is assigned; the hit
 * effects play regardless.
 */
#include "combat/Hit_Box.h"

#include "combat/DamageManager.h"

namespace game {

void Hit_Box::start() {
    if (!damageManage) damageManage = DamageManager::below(gameObject());
}

void Hit_Box::OnHit(const engine::RaycastHit& hit, const Bullet& bullet) {
    if (DamageManager* target = damageManage.get())
        target->TakeKitHit(*this, DamageMult, hit, bullet);
    HitReceiver::OnHit(hit, bullet);
}

}  // namespace game
