// A kit receiver that passes a kit bullet's damage to the sniper-position rig's damage
// receiver in its hierarchy, at its multiplier.
#pragma once

#include "combat/HitReceiver.h"

namespace game {

class DamageManager;

class Hit_Box : public engine::Behaviour<Hit_Box, HitReceiver> {
public:
    float DamageMult = 1;
    engine::Ref<DamageManager> damageManage;  ///< empty: the first one below the root at start

    void start() override;
    void OnHit(const engine::RaycastHit& hit, const Bullet& bullet) override;
};

}  // namespace game
