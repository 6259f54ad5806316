// The blast of a rocket or a grenade-launcher slug, one routine for both: the colliders within
// the radius that have a clear line to the burst take damage that falls off with distance, and
// what it does depends on the layer of the object caught (props, the player, the second NPC
// kind, soldiers with their kill steps, tanks, anti-aircraft guns, vehicle gunners). The slug
// adds its own rows: cars worn down, soldiers' allies alerted, loose bodies pushed.
//
// Each object takes a blast once however many of its colliders are caught; a tank or gun is
// counted and wrecked once however many blasts reach it; a second-kind NPC is hit once however
// many of its body parts are caught.
#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
class Collider;
class Component;
class Rigidbody;
}  // namespace engine

namespace game {

class CarHealth;
class Turret;

class ProjectileBlast {
public:
    enum class Kind { Rocket, Slug };

    static constexpr float kMinDamage = 1;       ///< a smaller amount does nothing
    static constexpr float kAlertRange = 40;     ///< units: a blasted soldier's call
    static constexpr float kGunAlertReach = 60;  ///< units: soldiers who hear a gun blown up
    static constexpr float kGunAlertRange = 20;  ///< units: their call
    static constexpr float kSlugCarWear = 0.5f;  ///< of a car's health bar, each slug blast

    struct Settings {
        Kind kind = Kind::Rocket;
        float explosionDamage = 200;  ///< at the centre [>= 0]
        float radius = 7;             ///< units [> 0]
        float blastForce = 15;        ///< the slug's push, times a body's mass
        uint32_t blastMask = engine::PhysicsWorld::kAllLayers;
        uint32_t obstructionMask = 1u;  ///< layers that shield what is behind them
    };

    /// What the blast last processed, for the projectile's own fields.
    struct Result {
        engine::Ref<engine::Collider> hitCollider;
        float explosionDamageAmt = 0;
        engine::Ref<engine::Rigidbody> hitRigidbody;  ///< the slug's last push
        int damaged = 0;                              ///< objects that took an amount >= 1
    };

    /// The blast of `projectile` at its position. A radius of 0 or less (or NaN), or NaN or
    /// negative damage, blasts nothing: one log line per projectile (`warned` remembers it).
    static Result run(engine::Component& projectile, const Settings& s, bool& warned);

    /// Takes `amount` off the car's health bar (not below 0); at 0 its wreck is destroyed,
    /// once. True when the bar is empty.
    static bool wearCar(CarHealth& car, float amount);
    /// A gun taken out by a blast: its `ActiveObject` shown (when set), the component removed.
    static void removeTurret(Turret& turret);
};

}  // namespace game
