#include "combat/CharacterDamage.h"

#include <algorithm>

namespace game {

void CharacterDamage::ApplyDamage(float damage, const engine::Vec3& /*attackDir*/,
                                  const engine::Vec3& /*attackerPos*/,
                                  engine::Transform* /*attacker*/, bool /*isPlayer*/,
                                  bool /*isExplosion*/, engine::Rigidbody* /*hitBody*/,
                                  float /*bodyForce*/) {
    if (hitPoints <= 0) return;
    hitPoints = std::max(0.0f, hitPoints - damage);
}

}  // namespace game
