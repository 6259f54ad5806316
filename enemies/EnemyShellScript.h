// A tank shell: on its first contact it explodes, costing the player 40 when it strikes him
// as a trigger, 30 as a solid or when it lands within the splash radius of him, and is
// removed once its sound is over. A shell that meets nothing is removed after its lifetime.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"

namespace engine {
class AudioClip;
}

namespace game {

class EnemyShellScript : public engine::Behaviour<EnemyShellScript> {
public:
    static constexpr float kTriggerDamage = 40;
    static constexpr float kHitDamage = 30;
    static constexpr float kSplashRadius = 5;       ///< m from the player, as a bomb's
    static constexpr float kRemoveDelay = 3;        ///< s after impact: the explosion's sound
    static constexpr float kLifetime = 15;          ///< s of flight before a lost shell goes
    static constexpr float kExplosionLifetime = 5;  ///< s a spawned explosion stays

    engine::Ref<engine::GameObject> ExplosionParticle;  ///< spawned where it hits
    std::shared_ptr<const engine::AudioClip> ShellExplosion, TankExplosion;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;

    bool exploded() const { return exploded_; }

private:
    void impact(engine::GameObject& other, float playerDamage);

    bool exploded_ = false;
};

}  // namespace game
