// The damage receiver of a character of the second NPC kind. For now its hit points and the
// damage it takes; death, ragdolls and bullet time come with the NPC.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class CharacterDamage : public engine::Behaviour<CharacterDamage> {
public:
    float hitPoints = 100;

    /// Lowers hitPoints by `damage`, not below 0; nothing once it is at 0.
    void ApplyDamage(float damage, const engine::Vec3& attackDir, const engine::Vec3& attackerPos,
                     engine::Transform* attacker, bool isPlayer, bool isExplosion,
                     engine::Rigidbody* hitBody, float bodyForce);
};

}  // namespace game
