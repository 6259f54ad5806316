// The body-part receiver on each hit collider of a soldier: names the part and hands a kit
// bullet's hit to the player's impact resolution. The collider named "Head" is the head; its
// flags play no part.
#pragma once

#include "combat/HitReceiver.h"

namespace game {

class DamageManager;

class Hit_Body : public engine::Behaviour<Hit_Body, HitReceiver> {
public:
    float DamageMult = 1;                     ///< read by nothing here
    engine::Ref<DamageManager> damageManage;  ///< read by nothing here
    bool Chest = false, UpperLeg = false, LowerLeg = false, UpperArm = false, LowerArm = false;

    /// The impact resolution of the hit collider, then the receiver's hit sound and particles.
    void OnHit(const engine::RaycastHit& hit, const Bullet& bullet) override;
};

}  // namespace game
