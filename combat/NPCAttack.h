// The gun of a character of the second NPC kind: bursts of raycast shots with an aim error at
// the target its AI picked, damaging the player, other NPCs and props.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class AudioClip;
class AudioSource;
class Renderable;
class Transform;
}  // namespace engine

namespace game {

class AIR;
class FPSRigidBodyWalker;
class WeaponEffects;

class NPCAttack : public engine::Behaviour<NPCAttack> {
public:
    static constexpr float kAimErrorFrom = 2.5f;  ///< m: nearer, the aim is exact
    static constexpr float kShotVolume = 0.8f;    ///< every shot's loudness
    static constexpr float kFlashShare = 0.33f;   ///< of fireRate the muzzle flash shows
    static constexpr float kTracerDist = -3;

    engine::Ref<AIR> AIComponent;
    engine::Ref<WeaponEffects> WeaponEffectsComponent;
    engine::Ref<FPSRigidBodyWalker> FPSWalker;
    engine::Ref<engine::GameObject> playerObj;
    engine::Ref<engine::GameObject> myTransform;
    engine::Vec3 targetPos;
    float range = 100, inaccuracy = 0.5f, fireRate = 0.097f;
    int burstShots = 3, randomShots = 1;  ///< shots a burst; extra shots drawn below randomShots
    float force = 20, damage = 10;
    bool isMeleeAttack = false;
    float damageAmt = 0;
    bool doneShooting = true;
    int shotsFired = 0;
    bool randBurstState = false;
    int randShotsAmt = 0;
    bool shooting = false, reloading = false, mFlashState = false;
    engine::Vec3 rayOrigin, targetDir;
    std::vector<engine::RaycastHit> hits;
    bool hitObject = false;
    engine::Ref<engine::Renderable> muzzleFlash;
    engine::Ref<engine::GameObject> muzzleFlashTransform;
    std::shared_ptr<const engine::AudioClip> firesnd;
    float fireFxRandPitch = 0.86f;
    engine::Ref<engine::AudioSource> aSource;
    float shootStartTime = -1;

    void onEnable() override;
    void update() override;
    void lateUpdate() override;

    void Fire();
    void FireOneShot();

private:
    bool targetValid() const;
    void damageHit(const engine::RaycastHit& hit);
};

}  // namespace game
