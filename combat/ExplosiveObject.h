// A prop that explodes (barrels, and the hand grenade's charge): at no hit points left it goes
// off `damageDelay` later, with the shared explosion effect and its own sound, damaging what
// it can see within `radius` (less with distance) and pushing loose bodies; a barrel caught
// in it goes off in turn. Once its sound has finished it returns to the object pool it came
// from, or is removed.
#pragma once

#include <cstdint>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace game {

class WeaponEffects;

class ExplosiveObject : public engine::Behaviour<ExplosiveObject> {
public:
    static constexpr float kRemovalCheck = 0.2f;  ///< s between checks that the sound is over
    static constexpr float kMinPitch = 0.75f;     ///< of the time scale: the lowest pitch
    static constexpr float kMinDamage = 1;        ///< blast damage below this counts for nothing

    engine::Ref<WeaponEffects> WeaponEffectsComponent;  ///< the player's, when unset
    float hitPoints = 100, initialHitPoints = 100;
    float explosionDamage = 200;   ///< at the centre, falling to 0 at `radius`
    float damageDelay = 0.2f;      ///< s from the fatal hit to the blast
    float explosionDamageAmt = 0;  ///< the amount for the collider being processed
    float blastForce = 15;         ///< push on bodies, times their mass
    float radius = 7;
    uint32_t blastMask = engine::PhysicsWorld::kAllLayers;
    uint32_t obstructionMask = engine::PhysicsWorld::kDefaultRaycastLayers;  ///< read by nothing
    engine::Ref<engine::GameObject> myTransform;
    bool detonated = false, audioPlayed = false;
    int objectPoolIndex = 0;  ///< its pool entry; 0: placed in the scene, removed after
    engine::Ref<engine::AudioSource> aSource;  ///< the explosion sound
    engine::Ref<engine::Collider> hitCollider;
    engine::Ref<engine::Rigidbody> hitRigidbody;

    static void reflect(engine::Reflector<ExplosiveObject>& r);

    void awake() override;
    /// Lowers hitPoints (NaN or negative damage: nothing, one log line); at 0 or below it goes
    /// off, once.
    void ApplyDamage(float damage);
    /// A pooled barrel whole again: hit points, flags, its look.
    void ResetExplosiveObject();

private:
    engine::Routine detonation();
    void blast();
    void showModel(bool on);

    bool warnedDamage_ = false, warnedRadius_ = false, warnedEffects_ = false;
};

}  // namespace game
