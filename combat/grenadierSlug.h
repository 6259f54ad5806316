// The grenade launcher's projectile: one push up and forward in its own axes when launched,
// then it falls, and on the first thing it strikes it bursts (ProjectileBlast, with the slug's
// own rows: cars worn down, soldiers' allies alerted, loose bodies pushed) and leaves its
// explosion and, unless it struck a traffic car, a crater. A slug lent by the object pool goes
// back to it; one placed in a scene is removed.
#pragma once

#include <cstdint>

#include "combat/ProjectileBlast.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class grenadierSlug : public engine::Behaviour<grenadierSlug> {
public:
    static constexpr engine::Vec3 kLaunchPush{0, 300, 1200};  ///< N for one step, own axes
    static constexpr float kGroundEffectLife = 8;             ///< s
    static constexpr float kExplosionLife = 5;                ///< s the explosion copy stays

    engine::Ref<engine::GameObject> explosion;    ///< template created where it bursts
    float waitTime = 5;                           ///< s after which an unexploded slug is removed
    engine::Ref<engine::Collider> hitCollider;    ///< the blast's last collider
    engine::Ref<engine::Rigidbody> hitRigidbody;  ///< the body it pushed last
    float explosionDamage = 200;                  ///< at the centre
    float explosionDamageAmt = 0;                 ///< the blast's last amount
    float blastForce = 15;                        ///< push, times a body's mass
    float radius = 7;
    uint32_t blastMask = engine::PhysicsWorld::kAllLayers;
    uint32_t obstructionMask = 1u;  ///< the default layer: ground, walls, props
    engine::Ref<engine::GameObject> GroundDestroyedEffect;  ///< crater template; optional
    int objectPoolIndex = 0;  ///< its pool entry; 0: placed in the scene, removed after

    static void reflect(engine::Reflector<grenadierSlug>& r);

    void awake() override;
    /// A launch (a pooled slug is launched each time it is lent): the removal after
    /// waitTime; the push follows in the first fixed step, once the launcher has aimed it.
    void onEnable() override;
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Routine expiry();
    void remove();

    engine::Ref<engine::Rigidbody> body_;
    bool pushed_ = false, exploded_ = false;
    bool warnedBlast_ = false;
};

}  // namespace game
