// A soldier's legs: turns the stats' move orders, run, crouch, aim and shot flags into
// navigation-agent movement, speeds and animator parameters. CharacterStats starts and ticks
// it inside the soldier's AI step, so a sleeping soldier costs nothing here.
#pragma once

#include <vector>

#include "enemies/EnemyNames.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace engine {
class NavMeshAgent;
class Rigidbody;
}  // namespace engine

namespace game {

class CharacterStats;
class EnemyAI;
namespace AI {
class IKHandler;
}

class UnitControl : public engine::Behaviour<UnitControl> {
public:
    static constexpr float kAngularSpeed = 500;  ///< degrees per second
    static constexpr float kStopMargin = 0.1f;   ///< units the agent stops short of stopDistance
    /// Units from the player beyond which a running friendly soldier runs twice as fast.
    static constexpr float kFriendlyCatchUpDistance = 10;
    static constexpr float kWalkForwardLimit = 0.5f;  ///< "Forward" while not running
    static constexpr float kForwardDamping = 0.1f;    ///< s
    static constexpr float kStanceRate = 3;           ///< share of the way per second

    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<CharacterStats> charStats;

    float stopDistance = 1;  ///< units: a move order ends this close to its destination
    bool moveToPosition = false;
    engine::Vec3 destPosition;
    bool run = false;     ///< the stats' run, copied each tick
    bool crouch = false;  ///< designer value: walks at crouchSpeed
    float walkSpeed = 1, runSpeed = 2, crouchSpeed = 0.8f;  ///< units per second
    float maxStance = 0.9f, minStance = 0.1f, targetStance = 0, stance = 0;
    std::vector<engine::Ref<engine::Rigidbody>> ragdollBones;  ///< read by nothing

    static void reflect(engine::Reflector<UnitControl>& r);

    void Init();
    /// Hands the avatar of the first animator below the root (the body model's) to the root's
    /// animator and removes that one.
    void SetupAnimator();
    void Tick();
    /// The animator's "Forward": the forward share of the agent's velocity direction in the
    /// body's frame, held to [0, kWalkForwardLimit] while walking.
    static float forwardOf(const engine::Transform& body, const engine::Vec3& velocity, bool run);

private:
    /// What a tick's steps share, read once at its start.
    struct Step {
        engine::NavMeshAgent& agent;
        CharacterStats& stats;
        const engine::Transform& body;
        engine::Animator* anim;
        const EnemyAI* ai;
        float deltaTime;
    };
    void move(const Step& step);
    void HandleSpeed(const Step& step);
    void HandleAiming(const Step& step);
    void HandleAnimation(const Step& step);
    void HandleStates(const Step& step);

    engine::Ref<AI::IKHandler> ikHandler_;  ///< returns the look weights to their defaults
    bool planned_ = false;                  ///< the agent's path heads for plannedTo_
    engine::Vec3 plannedTo_;
    // Set every tick: found by name once, checked by slot after that.
    using Param = engine::Animator::ParameterHandle;
    Param aimParam_{soldier::kAim}, shootParam_{soldier::kShoot};
    Param forwardParam_{soldier::kForward}, stanceParam_{soldier::kStance};
    Param alertParam_{soldier::kAlert};
};

}  // namespace game
