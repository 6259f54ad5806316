// What the damageable props share: the check of the damage they are handed, and the rows of
// a blast that reach the player, the characters of the second NPC kind and loose bodies.
#pragma once

#include <vector>

#include "engine/core/math/Vec.h"

namespace engine {
class Component;
class GameObject;
class Renderable;
class Transform;
}  // namespace engine

namespace game::props {

inline constexpr float kBlastLift = 3;  ///< m an explosion's push is lowered, lifting what it hits

/// The prop's model: the first renderer on its object that is not a particle system, else the
/// first such one among its children; null when it has none.
engine::Renderable* modelOf(engine::GameObject& prop);
/// True for damage that is a number and not negative; otherwise false, with one log line per
/// prop (`warned` remembers it).
bool usableDamage(const engine::Component& prop, float damage, bool& warned);
/// True for a blast radius above 0; otherwise false, with one log line per prop.
bool usableRadius(const engine::Component& prop, float radius, bool& warned);

/// The second-kind NPCs one blast has reached: each takes it once, however many of its body
/// parts the blast catches.
class NpcsHit {
public:
    /// True the first time a part of the NPC that `part` belongs to is asked about.
    bool first(const engine::GameObject& part);

private:
    std::vector<const engine::GameObject*> seen_;
};

/// A blast's damage to the second-kind NPC part `obj`: its `CharacterDamage` and
/// `LocationDamage`, each when present, with no direction, from `source`, not the player's,
/// an explosion; nothing when the NPC was already hit by this blast.
void blastNpc(engine::GameObject& obj, float amount, engine::Transform& source, NpcsHit& hit);
/// A blast's damage to the player's rig on `obj` (no attacker, not melee), when it is there.
void blastPlayer(engine::GameObject& obj, float amount);
/// The blast's push on a rigid body on `obj`: `force` times its mass, from `centre`, fading
/// to nothing at `radius`, lifted. Returns whether there was a body.
bool blastPush(engine::GameObject& obj, float force, const engine::Vec3& centre, float radius);

}  // namespace game::props
