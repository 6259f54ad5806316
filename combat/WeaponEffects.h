// The player rig's impact component on the weapon root: every hit of the player's weapons
// becomes its surface's impact effect and sound here, leaves a pooled bullet mark, and every
// pellet draws its tracer. For now the surface effects, marks and tracers; damage, points and
// the mission objects come with hit resolution.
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

namespace engine {
class Collider;
}

namespace game {

class FPSRigidBodyWalker;
class PlayerWeapons;
class WeaponBehavior;

class WeaponEffects : public engine::Behaviour<WeaponEffects> {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;
    using Clips = std::vector<Clip>;

    static constexpr size_t kParticleBuffer = 256;  ///< particles read back per burst
    static constexpr float kMarkLift = 0.025f;      ///< units a mark sits off the surface
    static constexpr float kHitSoundMinDistance = 3, kHitSoundMaxDistance = 500;  ///< m

    static engine::ClassWide<engine::Ref<WeaponEffects>> Instance;

    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
    engine::Ref<WeaponBehavior> WeaponBehaviorComponent;  ///< refreshed at every impact
    engine::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    engine::Ref<engine::GameObject> weaponObj;

    // One effect object per surface, moved to every hit of it (designer).
    engine::Ref<engine::GameObject> dirtImpact, metalImpact, woodImpact, waterImpact, glassImpact,
        fleshImpact, stoneImpact;
    engine::Ref<engine::GameObject> impactObj;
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

private:
    const std::vector<int>& marksFor(std::string_view tag, bool melee) const;
    void emitRounded(engine::ParticleSystem& p) const;
};

}  // namespace game
