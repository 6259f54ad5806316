// An enemy gun (field gun, flak gun, emplaced or vehicle machine gun): it picks player-tagged
// bodies inside its trigger that lie within its view angle, turns towards the target, and
// after a spell of sight fires bursts of one to four shots, each resolved 0.1 s later by a
// ray walk whose effect depends on the gun ("TankGun", "b-11", tag "Flak88", or plain).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

class CharacterStats;

class Turret : public engine::Behaviour<Turret> {
public:
    enum class Gun { Plain, TankGun, B11, Flak88 };

    static constexpr float kUpdateInterval = 0.5f;  ///< s between target picks
    static constexpr float kActRange = 80;          ///< m from the player after the briefing
    static constexpr float kSightLift = 1;         ///< m above the target's feet the sight ray aims
    static constexpr float kMuzzleLift = 1.1f;     ///< m above the gun the shot starts
    static constexpr float kShotReach = 50;        ///< m of a shot's ray
    static constexpr float kHitDelay = 0.1f;       ///< s from a shot to its resolution
    static constexpr float kAlertRange = 30;       ///< m: soldiers alerted by a shot
    static constexpr int kMisses = 5;              ///< solid misses that end a shot's walk
    static constexpr int kMaxBurst = 4;            ///< shots, from 1
    static constexpr int kExactOneIn = 10;         ///< one shot in this many has no spread
    static constexpr float kPush = 350;            ///< N up on the player, "TankGun", "b-11"
    static constexpr float kCarHealthLoss = 0.1f;  ///< of the HUD health slider a hit
    static constexpr float kTankGunDamage = 6, kFlakDamage = 1, kPlainDamage = 3;
    static constexpr float kExplosionLifetime = 5;  ///< s a "Flak88" impact stays
    static constexpr float kB11PassDamage = 10;     ///< "b-11", for each thing the shot crosses

    engine::Ref<engine::GameObject> target;        ///< what it aims at; none while idle
    float range = 15;                              ///< m: a picked target farther is dropped
    engine::Ref<engine::GameObject> FireParticle;  ///< its children hold the muzzle effects
    engine::Ref<engine::GameObject> partToRotate;  ///< yaws; the sight ray's origin
    float turnSpeed = 10;
    engine::Vec3 lastKnownPosition;  ///< the target's feet at the last sight
    uint32_t layer = engine::PhysicsWorld::kDefaultRaycastLayers;  ///< what the sight ray meets
    bool startShooting = false;
    float attackRate = 1.5f;  ///< s of sight before a burst
    float shootRate = 0.3f;   ///< s between shots; SecondshootrateForArtilar after the first
    float SecondshootrateForArtilar = 1;
    float shootR = 0, attackR = 0;
    int timesToShoot = 0, timesShot = 0;
    float baseOffset = 0.3f;  ///< m of spread on each axis
    std::vector<engine::Ref<CharacterStats>> trackingTargets;
    float viewAngleLimit = 60;                          ///< degrees from partToRotate's forward
    engine::Ref<engine::GameObject> ExplosionParticle;  ///< a "Flak88" gun's impact
    engine::Ref<engine::GameObject> ActiveObject;       ///< shown by the blasts that remove it

    static void reflect(engine::Reflector<Turret>& r);

    static Gun identify(const engine::GameObject& gun);

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    void UpdateTarget();
    void BulletHit();
    void AlertEveryoneInsideRange(float alertRange);
    void BlastSound();

    /// Walks the hits of one shot in their order (the shot's step 4 and 5).
    void resolveHits(const std::vector<engine::RaycastHit>& hits);
    /// Whether the sight ray towards the target (raised by kSightLift) meets the player.
    bool sightTest();

private:
    void shoot();
    void turn(float dt);
    /// The "b-11" and "Flak88" damage for what a shot crosses.
    void passDamage(Gun gun);
    void hurtPlayer(float damage, bool push);
    void carHit(engine::GameObject& car);

    bool particleLogged_ = false;
};

}  // namespace game
