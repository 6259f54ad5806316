// A body-part damage receiver of a character of the second NPC kind: it passes hits on to the
// character's CharacterDamage, the player's multiplied, and plays a head-shot sound on a kill.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace engine {
class AudioClip;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class AIR;

class LocationDamage : public engine::Behaviour<LocationDamage> {
public:
    static constexpr float kHeadShotRange = 15;  ///< m: a farther kill plays no head-shot sound
    static constexpr std::string_view kNoAIMessage =
        "<color=red>LocationDamage:</color> NPC body part hit without reference to its main AI "
        "script component, please set reference in inspector.";

    engine::Ref<AIR> AIComponent;  ///< the character's AI; its CharacterDamageComponent is hit
    float damageMultiplier = 1, damageForce = 2.75f;
    std::shared_ptr<const engine::AudioClip> headShot;
    bool headShotState = false;
    float sloMoKillChance = 0, sloMoTime = 0.9f;
    engine::Ref<engine::GameObject> myTransform;
    engine::Ref<engine::Rigidbody> thisRigidBody;
    float damageTaken = 0;  ///< everything ApplyDamage received, before the multiplier

    void onEnable() override;
    void onCollisionEnter(const engine::Collision& c) override;

    void ApplyDamage(float damage, const engine::Vec3& attackDir, const engine::Vec3& attackerPos,
                     engine::Transform* attacker, bool isPlayer, bool isExplosion);
};

}  // namespace game
