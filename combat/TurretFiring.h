// The mounted machine gun's firing and hit resolution, on the gun object beside its
// TurretRotation and its own CharacterStats (the target of the soldiers it alerts). While the
// trigger is held and the heat bar has charge it fires every `fireRate` seconds: the sound, the
// recoil state, a casing, the muzzle flashes and the latest aim ray's hit, resolved by what was
// hit; after each shot that hits, the soldiers near the gun are alerted and sent after it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Animator;
class AudioSource;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

class CharacterStats;
class TurretRotation;
struct TurretAimHit;

class TurretFiring : public engine::Behaviour<TurretFiring> {
public:
    static constexpr size_t kCasings = 10;                     ///< BulletCasing entries used
    static constexpr float kCasingForces[] = {3.5f, 3, 2.5f};  ///< impulse and torque, one drawn
    static constexpr float kSoldierDamage = 50;                ///< health a body or root hit takes
    static constexpr float kCarWear = 0.04f;                   ///< of a car's health bar per hit
    static constexpr float kBlastRadius = 40;         ///< units: soldiers an explosive prop kills
    static constexpr float kSurfaceAlertRadius = 10;  ///< units round an alert surface's hit
    static constexpr float kRootAlertRange = 20;      ///< units: a soldier root hit's call
    static constexpr float kNarrowAlertRange = 20;    ///< units: the missions listed below
    static constexpr float kWideAlertRange = 28;      ///< units: every other mission
    static constexpr int kNarrowAlertMissions[] = {1, 2, 5, 6, 9, 10, 13, 14, 16};
    static constexpr float kGunnerRemoveDelay = 14;  ///< s from a gunner's hit to its removal
    static constexpr std::string_view kRecoilState = "RecoilAnimation";
    static constexpr std::string_view kIdleState = "Empty";
    static constexpr std::string_view kDestroyParentLine = "Destroy Parent";

    static engine::ClassWide<engine::Ref<TurretFiring>> Instance;

    std::vector<engine::Ref<engine::ParticleSystem>> muzzle;  ///< played at every shot
    float fireRate = 0.1f;                                    ///< s between shots
    float timer = 0;                                          ///< s until the next shot
    engine::Ref<engine::AudioSource> GunSound;
    engine::Ref<engine::GameObject> RecoilAnimationObj;         ///< its animator plays the recoil
    engine::Ref<engine::GameObject> caseSpawn;                  ///< where casings appear
    std::vector<engine::Ref<engine::GameObject>> BulletCasing;  ///< the first kCasings are used
    engine::Vec3 Temp;                                          ///< added to every hit point
    bool OnlyOnceEmptyGunClip = false;                          ///< raised by each shot; not read
    float cooldownCounter = 1;                                  ///< not read after start
    // Designer fields the gun does not read.
    engine::Ref<engine::GameObject> bulletSpawnPoint, targetLookPos;
    uint32_t layerMask = 0;
    bool coolingdown = false;
    engine::Ref<engine::GameObject> casingPrefab, CameraObj;
    float shellUp = 0.75f, shellSide = 1, shellForward = 0.1f, shellRotateUp = 0.25f,
          shellRotateSide = 0.25f;

    static void reflect(engine::Reflector<TurretFiring>& r);

    void start() override;
    void update() override;

    /// One shot: a casing, the muzzle flashes and the hit of the latest aim ray.
    void Fire();
    /// Resolves one hit by what it reached; a hit that reached nothing does nothing.
    void Shoot(const TurretAimHit& hit);
    /// Units: how far this mission's shots alert soldiers round the gun.
    float alertRange() const { return alertRange_; }

private:
    void throwCasing();
    // The rows of a hit (TurretFiring_hits.cpp); each answers whether it applied.
    void tankerModel(engine::GameObject& obj);
    bool soldierRoot(engine::GameObject& obj);
    bool scientist(engine::GameObject& obj);
    bool explosiveProp(engine::GameObject& obj);
    bool headBone(engine::GameObject& obj);
    bool car(engine::GameObject& obj);
    bool vehicleGunner(engine::GameObject& obj);
    bool turretGunner(engine::GameObject& obj);
    bool flesh(engine::GameObject& obj);
    bool alertSurface(engine::GameObject& obj, const engine::Vec3& point);
    /// Every soldier not yet alert round `centre` is sent after the gun (with the enemy voice
    /// line when `voice`), every enemy gun there aims at it.
    void alertAround(const engine::Vec3& centre, float radius, bool voice);
    void sendAfterGun(CharacterStats& stats);
    /// The soldiers' counter, once per soldier.
    void countSoldier(engine::GameObject& victim);
    /// The living soldier record on `part`'s nearest carrier, or null.
    static CharacterStats* livingRootOf(engine::GameObject& part);

    engine::Ref<TurretRotation> rotation_;
    engine::Ref<CharacterStats> stats_;  ///< the gun's own record
    engine::Ref<engine::Animator> recoil_;
    float alertRange_ = kWideAlertRange;
    float cooldown_ = 1;  ///< the copy of cooldownCounter; not read
    bool warnedBar_ = false, warnedRotation_ = false, warnedModel_ = false;
};

}  // namespace game
