// A hostage who walks after the player on the navigation mesh, keeping to a point behind him,
// and dies with him; soldiers can hunt it through its CharacterStats. With PlayerSoldier set it
// serves a friendly soldier model that follows without clips.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Animation;
class NavMeshAgent;
}  // namespace engine

namespace game {

class HostageFollow : public engine::Behaviour<HostageFollow> {
public:
    static constexpr float kTurnWithin = 10;  ///< m from its target: it turns as it goes
    static constexpr float kHurryFrom = 7;    ///< m from its target: four times the speed
    static constexpr float kHurryFactor = 4;
    static constexpr float kToPlayerFactor = 2;     ///< with TargetToPlayer
    static constexpr float kNoTurn = 0.1f;          ///< m: a point this near is not turned to
    static constexpr float kReplanDistance = 0.1f;  ///< m the goal moves before a new plan

    static constexpr const char* kFollowPlayerName = "FollowPlayer";
    static constexpr const char* kDisableObjName = "DisableObj";

    bool PlayerSoldier = false;  ///< no clips, no per-frame step, no death
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animation> anim;  ///< the first clip player among its children
    engine::Ref<engine::GameObject> Target;
    engine::Ref<engine::GameObject> Player;
    engine::Ref<engine::GameObject> PlayerBack;           ///< behind the player
    float AgentrotSpeed = 5;                              ///< turn: slerp fraction a second
    float DefaultStoppingDistance = 0, DefaultSpeed = 0;  ///< the agent's when it wakes
    bool OnlyOnceDieAnimation = true;
    float AttackRunSpeed = 4.5f;  ///< not read
    float distance = 0;           ///< m to its target at the last arrival test
    bool TargetToPlayer = false;  ///< hurry to the player until it arrives

    static void reflect(engine::Reflector<HostageFollow>& r);

    void awake() override;
    void start() override;
    void update() override;

    /// The follow step with the walking clip (also for PlayerSoldier, without clips).
    void FollowPlayer();
    void InstantlyTurn(const engine::Vec3& destination);
    bool pathComplete();
    float ReturnDistance() const;
    /// The dead hostage's clip player and record go.
    void DisableObj();

private:
    void follow(bool clips, std::string_view movingClip);
    void die();
    void crossFade(std::string_view clip);
    float finite(float value, const char* what);
    engine::Vec3 goal_;  ///< the last goal planned to
    bool noPlayerLogged_ = false, nanLogged_ = false;
};

}  // namespace game
