// The head's kit receiver: as Hit_Box, at three times the damage.
#pragma once

#include "combat/HitReceiver.h"

namespace game {

class DamageManager;

class Hit_Head : public engine::Behaviour<Hit_Head, HitReceiver> {
public:
    float DamageMult = 3;
    engine::Ref<DamageManager> damageManage;  ///< empty: the first one below the root at start

    void start() override;
    void OnHit(const engine::RaycastHit& hit, const Bullet& bullet) override;
};

}  // namespace game
