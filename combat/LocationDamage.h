// A body-part damage receiver of a character of the second NPC kind. For now the damage it
// takes; passing it on to the character comes with the NPC.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Transform;
}

namespace game {

class AIR;

class LocationDamage : public engine::Behaviour<LocationDamage> {
public:
    engine::Ref<AIR> AIComponent;  ///< the character's AI; hits count only while it runs
    float damageTaken = 0;         ///< everything ApplyDamage received

    void ApplyDamage(float damage, const engine::Vec3& /*attackDir*/,
                     const engine::Vec3& /*attackerPos*/, engine::Transform* /*attacker*/,
                     bool /*isPlayer*/, bool /*isExplosion*/) {
        damageTaken += damage;
    }
};

}  // namespace game
