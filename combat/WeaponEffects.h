// The player rig's hit resolution on the weapon root: every hit of the player's weapons
// becomes its surface's impact effect and sound here; hits on metal wear down cars, hits on
// objective models destroy them, and hits on a soldier's body parts become points, damage,
// an alert and possibly a kill. It also leaves the pooled bullet marks, draws the tracers,
// plays the shared explosion and counts the points text up.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/core/math/Vec.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"

namespace engine {
class Collider;
}

namespace game {

class CharacterStats;
class FPSRigidBodyWalker;
class Hit_Body;
class PlayerWeapons;
class WeaponBehavior;

class WeaponEffects : public engine::Behaviour<WeaponEffects> {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;
    using Clips = std::vector<Clip>;

    static constexpr size_t kParticleBuffer = 256;  ///< particles read back per burst
    static constexpr float kMarkLift = 0.025f;      ///< units a mark sits off the surface
    static constexpr float kHitSoundMinDistance = 3, kHitSoundMaxDistance = 500;  ///< m
    static constexpr float kCarWear = 0.2f;      ///< of a car's health bar per hit on metal
    static constexpr float kStageDamage = 100;   ///< health a body hit's first stage takes
    static constexpr float kAlertRange = 40;     ///< units: soldiers a hit or kill alerts
    static constexpr float kCountStep = 0.001f;  ///< s a counted number shows: one frame

    static engine::ClassWide<engine::Ref<WeaponEffects>> Instance;

    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
    engine::Ref<WeaponBehavior> WeaponBehaviorComponent;  ///< refreshed at every impact
    engine::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    engine::Ref<engine::GameObject> weaponObj;

    // One effect object per surface, moved to every hit of it (designer).
    engine::Ref<engine::GameObject> dirtImpact, metalImpact, woodImpact, waterImpact, glassImpact,
        fleshImpact, stoneImpact;
    engine::Ref<engine::GameObject> impactObj;
    engine::Ref<engine::GameObject> explosion, explosionObj;  ///< the shared explosion effect
    engine::Ref<engine::ParticleSystem> npcTracerParticles, playerTracerParticles, bubbleParticles,
        tracerParticles;
    /// Pool entries of the marks per surface (designer).
    std::vector<int> dirtMarksID, metalMarksID, woodMarksID, glassMarksID, stoneMarksID,
        dirtMarksMeleeID, metalMarksMeleeID, woodMarksMeleeID;
    int markObjID = 0;
    Clips defaultImpactSounds, metalImpactSounds, woodImpactSounds, waterImpactSounds,
        glassImpactSounds, fleshImpactSounds, stoneImpactSounds;
    Clips defaultImpactSoundsMelee, metalImpactSoundsMelee, woodImpactSoundsMelee,
        fleshImpactSoundsMelee, stoneImpactSoundsMelee;
    Clip hitSound;
    float hitVolumeAmt = 1;
    engine::Ref<engine::ParticleSystem> partSys;
    std::vector<engine::Particle> activeParticles;
    int numParticlesAlive = 0;
    bool rotateParticle = false;
    float randvel = 0;
    bool RunLoop = true;  ///< the points count-up is counting

    static void reflect(engine::Reflector<WeaponEffects>& r);

    void start() override;

    /// One hit: the surface's effect at `hitPoint` and its sound; always true.
    bool ImpactEffects(engine::Collider* hitcol, const engine::Vec3& hitPoint, bool NpcAttack,
                       bool meleeAttack, const engine::Vec3& rayNormal);
    /// A pooled mark at a raycast hit.
    void BulletMarks(const engine::RaycastHit& hit, bool meleeAttack);
    /// One tracer from `position` along `direction`, or bubbles under water.
    void BulletTracers(const engine::Vec3& direction, const engine::Vec3& position,
                       float tracerDist, float tracerDistSwim, bool isPlayer);
    /// One burst of `partSysToRotate`, thrown along `direction` where the surface wants it.
    void EmitRotatedParticle(engine::ParticleSystem& partSysToRotate,
                             const engine::Vec3& direction);
    /// The shared explosion effect, moved to `position` and burst.
    void ExplosionEffect(const engine::Vec3& position);
    /// Adds `ScoreToAdd` to "Points" at once and counts `TextObj` up to the new whole balance,
    /// one number every `delay` s. A count-up still running is replaced: the new one starts
    /// from the balance the old one was heading for, so the text ends on what "Points" holds.
    /// A negative amount is refused (it would never end).
    void TextIncrement(engine::Ref<engine::Text> TextObj, int ScoreToAdd, float delay);
    /// The victim `obj` leaves the dog's target, its perception and its list; no dog, no-op.
    void RemoveFromDogSigth(engine::GameObject* obj);

private:
    const std::vector<int>& marksFor(std::string_view tag, bool melee) const;
    void emitRounded(engine::ParticleSystem& p) const;
    void pickSound(const Clips& sounds);

    // Hits that do more than show an effect (WeaponEffects_hits.cpp).
    void wearCar(engine::GameObject& obj);
    void scientistHit(engine::GameObject& obj);
    void objectiveModelHit(engine::GameObject& obj);
    void bodyHit(Hit_Body& part, engine::GameObject& hitObj);
    void headHit(Hit_Body& part, engine::GameObject& hitObj);
    /// The record on `part`'s root; null, logged once, when the root has none.
    CharacterStats* victimOf(Hit_Body& part, const engine::GameObject& hitObj);
    /// The points of one hit: the count-up, the level's total and the popup. False when the
    /// value is refused.
    bool awardPoints(int points);
    /// A damage stage's alert and death test; true when the victim was killed.
    bool alertAndDeathCheck(engine::GameObject& victim, CharacterStats& stats,
                            engine::GameObject& hitObj);
    CharacterStats* playerStats() const;
    engine::Routine countUp(engine::Ref<engine::Text> text, int scoreToAdd, float delay);

    engine::RoutineHandle countUp_;  ///< the count-up running, if any
    /// "Scientist" targets whose objective hit was reported: each reports once.
    std::vector<engine::Ref<engine::GameObject>> scientistsHit_;
    bool warnedRoot_ = false, warnedPoints_ = false;
};

}  // namespace game
