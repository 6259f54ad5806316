// A soldier's aiming IK: turns a shoulder helper, the weapon holder and the right-hand target
// towards the soldier's look position, fades the look and hand weights in and out with
// aiming, reloading and cover, and hands look-at, hand goals and elbow hints to the
// animator's IK pass. CharacterStats starts and ticks it; the animator runs the pass.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace game {
class CharacterStats;
class EnemyAI;
}  // namespace game

namespace game::AI {

class IKHandler : public engine::Behaviour<IKHandler> {
public:
    static constexpr float kAimCone = 120;            ///< degrees from the root's forward
    static constexpr float kOverrideDistance = 0.5f;  ///< units of helper lag that call a turn
    static constexpr float kHelperRate = 7;           ///< share of the way per second
    static constexpr float kFadeOutRate = 1.5f;       ///< weights per second, out of the pass
    static constexpr float kLookInRate = 5, kLookOutRate = 30;
    static constexpr float kHandRate = 10, kLeftHandQuickRate = 20;
    static constexpr const char* kAimHelperName = "Right Shoulder Aim Helper";
    static constexpr const char* kLeftHandHelperName = "lh_helper";

    engine::Ref<engine::Animator> anim;
    engine::Ref<CharacterStats> states;
    engine::Ref<EnemyAI> enAI;
    engine::Ref<engine::NavMeshAgent> agent;

    float lookWeight = 1, bodyWeight = 0.8f, headWeight = 1, clampWeight = 1;
    float Defaultbodyweight = 0, DefaultheadWeight = 0, DefaultclampWeight = 0;
    float targetWeight = 0;

    engine::Ref<engine::GameObject> weaponHolder;   ///< given by the weapon manager
    engine::Ref<engine::GameObject> rightShoulder;  ///< the animator's right-shoulder bone
    engine::Ref<engine::GameObject> overrideLookTarget;

    engine::Ref<engine::GameObject> rightHandIkTarget, rightHandIKRotation, rightElbowTarget;
    float rightHandIkWeight = 0;
    bool disableRH = false;
    float targetRHweight = 0;

    engine::Ref<engine::GameObject> leftElbowTarget, leftHandIkTarget;
    float leftHandIKweight = 0;
    bool disableLH = false;
    float targetLHweight = 0;

    bool disableIK = false;                                  ///< all aiming IK off
    engine::Ref<engine::GameObject> aimHelperRS, lh_helper;  ///< made at Init
    bool LHIK_dis_notAiming = false;
    bool NotRun = true;  ///< the IK pass runs

    static void reflect(engine::Reflector<IKHandler>& r);

    void Init();
    void Tick();
    void HandleShoulders();
    void AimWeight();
    void HandleRightHandIKWeight();
    void HandleLeftHandIKWeight();
    void HandleShoulderRotation();
    void DefaultValues();

    void onAnimatorIK(int layer) override;
    void onDestroy() override;  ///< the helpers go with the soldier

private:
    /// The holder's pose as the left hand's step worked it out, for the turn after it.
    struct HolderPose;
    /// What Tick's one pass carries from step to step (IKHandler_aim.cpp).
    struct AimPass;

    // The steps of Tick on the frame time it read once.
    void aimWeight(float dt);
    void rightHandWeight(float dt);
    void leftHandWeight(float dt, HolderPose* holder = nullptr);
    void fadeLeftHand(float dt);  ///< the left hand weight's step alone
    void shoulderRotation(float dt, const HolderPose* holder = nullptr);
    void fetchShoulder();
    /// Turns the holder, the hand target's parent and the hand target to `aim` in one pass
    /// when the target's parent hangs under the holder; false leaves the turns to the caller.
    /// From `holder` when given, else from a read of the holder's parent.
    bool turnChain(const engine::Vec3& aim, const HolderPose* holder);
    /// The turns one object at a time, for rigs turnChain does not take.
    void turnEach(const engine::Vec3& aim);

    // Tick's steps in one pass, the same poses as the steps above made one by one.
    void aimSteps(float dt);
    void moveHolder(AimPass& pass);
    void leftHandHelper(float dt, AimPass& pass);
    void turnToAim(float dt, const AimPass& pass);
};

}  // namespace game::AI
