// A land mine: two instances of this component, the mine body and its child whose sphere
// trigger is the detection radius (`isRadiusCollider`). Something stepping into the trigger
// (the player, a second-kind NPC, a loose body) makes it beep and go off `damageDelay` later;
// damage sets it off at once with the blast `damageDelay` later. The blast deals its full
// damage to everything it can see within 1.5 x the detection radius.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

class WeaponEffects;

class MineExplosion : public engine::Behaviour<MineExplosion> {
public:
    static constexpr const char* kDetonateName = "Detonate";
    static constexpr float kBlastReach = 1.5f;    ///< of the detection radius
    static constexpr float kGroundProbe = 2;      ///< m down to the ground it settles on
    static constexpr float kRemovalCheck = 0.5f;  ///< s between checks that the sound is over
    static constexpr float kMinPitch = 0.75f;     ///< of the time scale: the lowest pitch
    static constexpr float kSightLift = 0.1f;     ///< m above its base the blast looks from

    engine::Ref<WeaponEffects> WeaponEffectsComponent;  ///< the player's, when unset
    float explosionDamage = 200;                        ///< to everything caught, without fall-off
    float damageDelay = 0.2f;  ///< s: beep to blast (contact) or blast delay (damage)
    float blastForce = 15;     ///< push on bodies, times their mass
    std::shared_ptr<const engine::AudioClip> explosionFX, beepFx;
    float radius = 0;  ///< detection radius, from the child's sphere trigger
    bool isRadiusCollider = false;
    uint32_t blastMask = engine::PhysicsWorld::kAllLayers;
    uint32_t initPosMask = engine::PhysicsWorld::kDefaultRaycastLayers;  ///< the ground
    engine::Ref<engine::GameObject> myTransform;
    bool audioPlayed = false, triggered = false, detonated = false;
    engine::RaycastHit hit, hitInit;  ///< last blast line test; the ground test
    float randomSpawnChance = 1;      ///< chance (0..1) that the mine is there at all

    static void reflect(engine::Reflector<MineExplosion>& r);

    void awake() override;
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    /// Sets the mine off, once (NaN or negative damage: nothing, one log line). Damage to the
    /// detecting child reaches its body.
    void ApplyDamage(float damage);
    /// The detonation sequence: by contact (`triggered`) beep, delay, then effect and blast;
    /// by damage the effect at once and the blast after the delay.
    engine::Routine Detonate();

private:
    MineExplosion* body();
    MineExplosion* detector();
    void explode();
    void blast();
    bool ownCollider(const engine::Collider& c) const;
    engine::Routine removal();

    bool warnedDamage_ = false, warnedRadius_ = false;
};

}  // namespace game
