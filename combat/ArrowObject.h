// The projectile of a bow-type weapon. For now the fields the weapon writes when it launches
// one from the pool; flight, sticking and damage come with the arrows.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class ArrowObject : public engine::Behaviour<ArrowObject> {
public:
    float damage = 50, damageAdd = 20;  ///< base damage; extra at full draw
    float damageAddAmt = 0;             ///< extra damage of this shot
    float velFactor = 0;                ///< the weapon's draw factor
    int objectPoolIndex = 0;            ///< its pool entry
    float visibleDelay = 0;             ///< s after launch before it is drawn
    int launches = 0;                   ///< InitializeProjectile calls so far
    bool falling = false;               ///< let go by what it stuck in; it drops

    /// Called by the weapon right after it takes the arrow from the pool.
    void InitializeProjectile() { ++launches; }
};

}  // namespace game
