// The rocket launcher's projectile: it flies under a constant push along its own forward axis
// and bursts on the first thing it strikes. A direct hit on a traffic or path car wears its
// body down hard; any other hit leaves a crater, wears down the first car within reach and
// takes out the vehicle gunners around. Then the blast (ProjectileBlast) and the explosion.
// A rocket lent by the object pool goes back to it; one placed in a scene is removed.
#pragma once

#include <cstdint>

#include "combat/ProjectileBlast.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class rocket : public engine::Behaviour<rocket> {
public:
    static constexpr int kRocket1Weapon = 27;  ///< the mission's first weapon that keeps model 1
    static constexpr float kSweepReach = 60;   ///< units: cars and gunners a hit reaches
    static constexpr float kDirectCarWear = 1.2f;    ///< of the health bar, a direct car hit
    static constexpr float kSweepCarWear = 0.2f;     ///< of the health bar, the first car near
    static constexpr float kGroundEffectLife = 8;    ///< s
    static constexpr float kExplosionLife = 5;       ///< s the explosion copy stays
    static constexpr float kGunnerRemoveDelay = 14;  ///< s

    float speed = 100;                          ///< N of push along its forward axis, every frame
    engine::Ref<engine::GameObject> explosion;  ///< template created where it bursts; optional
    float waitTime = 5;                         ///< s after which an unexploded rocket is removed
    engine::Ref<engine::Collider> hitCollider;  ///< the blast's last collider
    float explosionDamage = 200;                ///< at the centre
    float explosionDamageAmt = 0;               ///< the blast's last amount
    float radius = 7;
    uint32_t blastMask = engine::PhysicsWorld::kAllLayers;
    uint32_t obstructionMask = 1u;  ///< the default layer: ground, walls, props
    engine::Ref<engine::GameObject> Rocket1Model, Rocket2Model;  ///< one is shown
    engine::Ref<engine::GameObject> GroundDestroyedEffect;       ///< crater template; optional
    bool Once = true;         ///< the wide sweep may still wear one car down
    int objectPoolIndex = 0;  ///< its pool entry; 0: placed in the scene, removed after

    static void reflect(engine::Reflector<rocket>& r);

    void awake() override;
    /// A launch (a pooled rocket is launched each time it is lent): the launch sound, the
    /// removal after waitTime, the model.
    void onEnable() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Routine expiry();
    void chooseModel();
    /// The car the rocket struck, when it struck one: its object carries AIVehicle or
    /// CarEngine.
    static engine::GameObject* carStruck(const engine::Collision& collision);
    void directCarHit(engine::GameObject& car);
    void sweep();
    void gunner(engine::GameObject& g);
    void remove();

    engine::Ref<engine::Rigidbody> body_;
    bool designOnce_ = true;
    bool exploded_ = false;
    bool warnedBlast_ = false, warnedBody_ = false, warnedCar_ = false;
};

}  // namespace game
