// The hit receiver of the bullet-time sniper kit, ours: a collider's link to the body it
// belongs to, struck by the kit's bullet. Receivers for body parts derive from it and pass
// the hit on; the base plays its own hit sound at the hit point and bursts its particles
// there.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class HitReceiver : public engine::Behaviour<HitReceiver> {
public:
    /// What the kit's bullet hands to the receiver it strikes.
    struct Bullet {
        engine::Vec3 startPosition;     ///< where the bullet was fired
        engine::Vec3 forward{0, 0, 1};  ///< its flight direction, unit length
        float damage = 0;               ///< its damage value
        float hitForce = 0;             ///< its push along `forward`
    };

    /// The body's root object: the one with its stats. Left empty, the collider's transform
    /// root when the receiver wakes.
    engine::Ref<engine::GameObject> RootObject;
    int Suffix = 0;                                     ///< the part's number, reported with a hit
    std::shared_ptr<const engine::AudioClip> HitSound;  ///< played at the hit point; optional
    float HitSoundVolume = 1;
    engine::Ref<engine::ParticleSystem> HitParticles;  ///< moved to the hit and burst; optional

    void awake() override;
    /// The kit's bullet struck this receiver.
    virtual void OnHit(const engine::RaycastHit& hit, const Bullet& bullet);

protected:
    /// The receiver's own hit sound and hit particles at the hit point.
    void HitReaction(const engine::RaycastHit& hit);
};

}  // namespace game
