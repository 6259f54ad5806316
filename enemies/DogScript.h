// The player's attack dog: it follows the player on the navigation mesh, runs at the soldier
// the perception sends it at, bites and kills it, counts the kill and comes back; it dies with
// the player.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/core/math/Vec.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {
class Animation;
class CapsuleCollider;
class NavMeshAgent;
class ParticleSystem;
}  // namespace engine

namespace game {

class CharacterStats;
class EnemyAI;

class DogScript : public engine::Behaviour<DogScript> {
public:
    static engine::ClassWide<engine::Ref<DogScript>> Instance;  ///< the mission's dog

    static constexpr float kSpeed = 6;                 ///< m/s, following
    static constexpr float kAttackSpeedFactor = 1.3f;  ///< times kSpeed, running at a soldier
    static constexpr float kBiteReach = 1.5f;          ///< m, the stopping distance at a soldier
    static constexpr float kBarkDistance = 7;       ///< m: nearer, it barks and draws the soldier
    static constexpr float kTurnNear = 5;           ///< m: nearer its goal, it turns to the target
    static constexpr float kNoTurn = 0.1f;          ///< m: a point this near is not turned to
    static constexpr float kRunOut = 0.5f;          ///< s of "Run" after it stops
    static constexpr float kBloodRepeat = 1.8f;     ///< s from the bite to the second blood
    static constexpr float kMovingSpeed = 0.1f;     ///< m/s: slower counts as standing
    static constexpr float kReplanDistance = 0.1f;  ///< m the goal moves before a new plan
    // Follow distances from the player, m.
    static constexpr float kStandNear = 3;  ///< at or nearer: it stops
    static constexpr float kTrotFrom = 5;   ///< beyond, below kTrotTo: it goes and turns
    static constexpr float kTrotTo = 8;
    static constexpr float kRunFrom = 10;  ///< at or beyond: it goes

    // Names called by name.
    static constexpr const char* kRunToIdleName = "RunToIdle";
    static constexpr const char* kBloodEffectFuncName = "BloodEffectFunc";
    static constexpr const char* kAttackFuncName = "AttackFunc";
    static constexpr const char* kKillEnemyName = "KillEnemy";
    static constexpr const char* kDisableObjName = "DisableObj";

    engine::Ref<engine::NavMeshAgent> agent;     ///< cached when it wakes
    engine::Ref<engine::GameObject> Target;      ///< Player, PlayerBack or a soldier root
    engine::Ref<engine::GameObject> Player;      ///< followed
    engine::Ref<engine::GameObject> PlayerBack;  ///< behind the player: the way back first
    bool AttackMode = false;
    float AgentrotSpeed = 5;            ///< turn: slerp fraction a second
    float DefaultStoppingDistance = 0;  ///< m, the agent's when it wakes
    bool TargetToPlayer = false;        ///< back from an attack until it reaches its goal
    bool OnlyOnceSound = true, OnlyOnceSound2 = true, OnlyOnceAttackFunc = true;
    bool OnlyOnceDieAnimation = true;
    float DefaultSpeed = kSpeed;  ///< m/s
    float distance = 0;           ///< m, to the player at the last follow step
    bool RunToIdleFirstTime = true, RunToIdleFirstTime2 = true;
    engine::Ref<engine::ParticleSystem> BloodEffect;
    engine::NavMeshPath navMeshPath;  ///< the path test's scratch

    static void reflect(engine::Reflector<DogScript>& r);

    void awake() override;
    void start() override;
    void update() override;

    /// m from the dog to its Target; 0 without one.
    float ReturnDistance() const;
    /// A path to Target into navMeshPath; true only when it is complete.
    bool CalculateNewPath();
    /// The arrival test; near its goal and not there, it turns to the target.
    bool pathComplete();
    /// Turns towards `point` by a spherical step of AgentrotSpeed a second.
    void InstantlyTurn(const engine::Vec3& point);

    void RunToIdle() { RunToIdleFirstTime = false; }
    void BloodEffectFunc();
    /// The second bite clip; the kill follows one clip length later.
    void AttackFunc();
    /// Kills and counts the target and turns back to the player.
    void KillEnemy();
    /// The dead dog's clip player and record go.
    void DisableObj();

private:
    EnemyAI* aiOf(engine::GameObject& target);
    void setGoal(const engine::Vec3& point);
    void die();
    void attackStep(engine::GameObject* target);
    void bite(engine::GameObject& target);
    void followStep();
    void followClips();
    void giveUp();
    void crossFade(std::string_view clip);
    float clipLength(std::string_view clip);
    void playBlood();
    float turnRate();

    engine::Ref<engine::Animation> anim_;
    engine::Ref<engine::CapsuleCollider> capsule_;
    engine::Ref<CharacterStats> stats_;
    engine::Vec3 goal_;                      ///< the last goal planned to
    engine::Ref<engine::GameObject> aiFor_;  ///< the target whose AI ai_ is
    engine::Ref<EnemyAI> ai_;
    bool noPlayerLogged_ = false, noAgentLogged_ = false, nanLogged_ = false;
};

}  // namespace game
