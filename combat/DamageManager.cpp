#include "combat/DamageManager.h"

namespace game {

DamageManager* DamageManager::below(engine::GameObject& part) {
    engine::GameObject* root = &part;
    while (root->parent())
        root = root->parent();
    return root->getComponentInChildren<DamageManager>(true);
}

bool DamageManager::TakeKitHit(HitReceiver& receiver, float mult, const engine::RaycastHit& hit,
                               const HitReceiver::Bullet& bullet) {
    return ApplyDamage(int(mult * bullet.damage), bullet.forward * bullet.hitForce,
                       &receiver.gameObject(),
                       engine::Vec3::distance(bullet.startPosition, hit.point), receiver.Suffix);
}

bool DamageManager::ApplyDamage(int damage) {
    if (hp < 1) return true;
    hp -= damage;
    return hp <= 0;
}

bool DamageManager::ApplyDamage(int damage, const engine::Vec3& velosity, engine::GameObject* hit,
                                float distance, int suffix) {
    if (hp < 1) return true;
    hitvelocity = velosity;
    hitobject = hit;
    deadsuffix = suffix;
    distancedamage = distance;
    hp -= damage;
    return hp < 1;
}

}  // namespace game
