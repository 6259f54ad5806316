// A soldier's attack: once it has a target it decides, takes a cover slot, attacks from cover
// or in the open in bursts, fights in melee, and resolves each of its shots.
#pragma once

#include <vector>

#include "enemies/CoverBase.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Animator;
class Collider;
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace game {

class CharacterStats;
class EnemyAI;

class AttackBehavior : public engine::Behaviour<AttackBehavior> {
public:
    /// Units per axis of random aim spread of soldier shots.
    static engine::ClassWide<float> baseOffset;

    static constexpr float kCoverSearchRadius = 50;  ///< units
    static constexpr float kCoverReach = 1;          ///< units from the slot: in cover
    static constexpr float kBurstAimDelay = 1;       ///< s aiming before a burst from cover
    static constexpr int kCoverBurstMin = 3, kCoverBurstEnd = 7;  ///< shots, end excluded
    static constexpr int kOpenBurstMin = 1, kOpenBurstEnd = 4;    ///< shots, end excluded
    static constexpr int kPenaltyMin = 2, kPenaltyEnd = 4;        ///< s, end excluded
    static constexpr int kChaseAlertLevel = 6;   ///< lost sight at this alert level: chase
    static constexpr float kShotDelay = 0.1f;    ///< s from a shot to its resolution
    static constexpr float kShotRise = 1.1f;     ///< units above the origin the ray starts
    static constexpr float kAimRise = 1;         ///< units above the last known position
    static constexpr float kShotRange = 50;      ///< units
    static constexpr int kMaxMisses = 5;         ///< non-characters before the shot stops
    static constexpr int kExactDraws = 10;       ///< one draw in this many has no spread
    static constexpr float kPlayerDamage = 3;    ///< a soldier's hit on the player
    static constexpr float kSoldierDamage = 25;  ///< a friendly soldier's hit on an enemy
    static constexpr float kMeleeDamage = 6;
    static constexpr float kCarHealthLoss = 0.1f;  ///< of the HUD health slider a hit
    static constexpr float kTurnTolerance = 0.1f;  ///< units: nearer destinations are faced
    static constexpr float kTurnRate = 25;         ///< slerp factor a second
    static constexpr float kShoutRange = 10;       ///< units of the last-shot call
    static constexpr float kBarShotLoss = 0.06f;   ///< of the mission bar, a shot on the protected
    static constexpr float kBarBlowLoss = 0.1f;    ///< of the mission bar, a melee blow
    static constexpr float kBarLow = 0.4f;         ///< mission bar at or below: heal button shown

    engine::Ref<engine::Animator> modelAnim;  ///< the weapon model's animator, or none
    bool startShooting = false;               ///< a burst is under way
    float attackRate = 1.5f;                  ///< s between bursts
    float shootRate = 0.3f;                   ///< s between shots of a burst
    float shootR = 0, attackR = 0;
    std::vector<engine::Ref<engine::ParticleSystem>> muzzleFire;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<EnemyAI> enAI_main;
    float delayTillNewBehaviour = 3;  ///< s without sight before a calm soldier patrols again
    float _timerTillNewBehaviour = 0;
    bool MeeleHit = false;
    bool OnlyOnce = true;  ///< the get-down shout has not played yet
    int CrouchOrNot = 0;
    bool DecidePosition = true;
    float attackRatePenalty = 2;  ///< s added between bursts from cover
    float _delayAnim = 0;
    bool validCover = false;
    int timesToShoot = 0, timesShot = 0;
    bool findCoverPositions = false;  ///< a cover slot has been chosen
    std::vector<engine::Ref<engine::GameObject>> coverPositions, ignorePositions;
    engine::Ref<CoverBase> currentCoverPosition;  ///< the slot held, or none
    int maxTries = 3, _curTries = 0;

    /// Orders objects by distance to a reference, nearest first.
    struct ObjectDistanceComparer {
        engine::Vec3 referenceObject;
        /// -1 when x is nearer than y, 1 when farther, 0 when equal.
        int Compare(const engine::GameObject& x, const engine::GameObject& y) const;
        bool operator()(const engine::Ref<engine::GameObject>& x,
                        const engine::Ref<engine::GameObject>& y) const;
    };

    static void reflect(engine::Reflector<AttackBehavior>& r);

    void Init();
    void HasTargetBehaviour();
    void DecideAttackBehaviorByStats();
    void CoverBehavior();
    void AttackFromCover();
    void AttackBehaviour();
    void ShootingBehaviour();
    void ReEvaluateCover();
    void FindCover();
    void SortPosition(std::vector<engine::Ref<engine::GameObject>>& positions);
    void InstantlyTurn(const engine::Vec3& destination);
    void MeeleDamage();
    /// Resolves one shot, kShotDelay after it.
    void BulletHit();
    /// The dog's lists forget the character of `obj` (nothing without a dog).
    void RemoveFromDogSigth(engine::GameObject* obj);
    void EnableMeeleAttack() { MeeleHit = true; }
    void BloodEffect() {}
    void DisableBloodEffect() {}

private:
    CharacterStats* stats() const;
    /// Every collider on an object with a cover, each once.
    std::vector<engine::Collider*> coverColliders() const;
    void startBurst(int minShots, int endShots);
    void resolveHit(engine::GameObject& hitObject, CharacterStats& c);
    /// The mission bar loses `loss`: low, the heal button shows; empty, the mission is lost.
    void drainMissionBar(float loss);
    bool nanLogged_ = false;
};

}  // namespace game
