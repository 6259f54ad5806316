// The damage receiver and hit points of the sniper-position rig, also the target of the
// sniper kit's box and head receivers. For now its hit points, the kit's five-argument damage,
// an enemy shot's and the health bar's object; the bar's display, pain fade and death come
// with the sniper rig.
#pragma once

#include "combat/HitReceiver.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace game {

class DamageManager : public engine::Behaviour<DamageManager> {
public:
    int hp = 100;
    float distancedamage = 0;                   ///< units, the last hit's distance
    int deadsuffix = 0;                         ///< the last hit's part number
    engine::Vec3 hitvelocity;                   ///< the last hit's push
    engine::Ref<engine::GameObject> hitobject;  ///< the receiver hit last
    engine::Ref<engine::GameObject> HealthBar;  ///< the rig's health bar; a mission shows it

    /// The first damage receiver among the children of `part`'s transform root, or null.
    static DamageManager* below(engine::GameObject& part);

    /// The kit bullet's hit on `receiver`: its damage x `mult`, truncated, pushed along the
    /// bullet, at the distance the bullet flew.
    bool TakeKitHit(HitReceiver& receiver, float mult, const engine::RaycastHit& hit,
                    const HitReceiver::Bullet& bullet);

    /// An enemy soldier's shot: with hit points left, takes `damage`. Whether the rig is dead
    /// (0 hit points or fewer) afterwards; a rig already below 1 stays as it is.
    virtual bool ApplyDamage(int damage);
    /// A kit receiver's hit: with hit points left, records the hit and takes `damage`.
    /// Whether the rig is dead (below 1 hit point) afterwards.
    virtual bool ApplyDamage(int damage, const engine::Vec3& velosity, engine::GameObject* hit,
                             float distance, int suffix);
};

}  // namespace game
