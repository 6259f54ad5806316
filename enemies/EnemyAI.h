// The soldier AI, enemy or friendly: one state machine with its class-wide values, the start,
// the managed tick with its range gate and sleep, one AI step a tick, the state entries, the
// sight test and the turns towards a point.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "enemies/EnemiesInstantiation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/core/math/Quat.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Animator;
}

namespace game {

class AlliesBehavior;
class AttackBehavior;
class ChaseBehavior;
class CharacterStats;
class CommonBehavior;
class EnemiesManager;
class EnemySightSphere;

class EnemyAI : public engine::Behaviour<EnemyAI> {
public:
    /// Units; the sight ray is 1.5 times this long.
    static engine::ClassWide<float> sightDistance;
    /// Units from the player beyond which a soldier sleeps.
    static engine::ClassWide<float> ActiveRange;
    /// From the soldier that last engaged to the player.
    static engine::ClassWide<float> distance;
    /// Soldier attack shouts are allowed.
    static engine::ClassWide<bool> AttackingSound;
    /// The friendly soldier.
    static engine::ClassWide<engine::Ref<engine::GameObject>> PlayerSoldr;

    enum class AIstates {
        patrol,
        chase,
        alert,
        onAlertBehaviours,
        hastarget,
        deciding,
        cover,
        attack,
        meleeAttack,
        dead
    };

    static constexpr float kStartActiveRange = 60;     ///< units, written by every soldier's start
    static constexpr float kSightRayFactor = 1.5f;     ///< sight ray length / sightDistance
    static constexpr float kSniperSightRadius = 1000;  ///< units, sight spheres in sniper missions
    static constexpr float kLastKnownDrop = 0.5f;      ///< units below the target's origin
    static constexpr float kSightAimRise = 1;          ///< units above the target's origin
    static constexpr float kSightAimInset = 0.15f;  ///< m in from the ends of the target's collider
    static constexpr float kTurnRate = 3;           ///< slerp factor a second
    static constexpr float kTurnTolerance = 0.1f;   ///< degrees counted as facing
    static constexpr float kOverrideAngle = 45;     ///< degrees: a wider turn is ticked always
    static constexpr float kFacedAngle = 1;         ///< degrees: the override turn is done
    static constexpr float kPistolHideDelay = 0.2f;  ///< s after start
    static constexpr float kHudDelay = 5;            ///< s after start
    static constexpr int kPlayerLayer = 11;
    static constexpr int kSoldierLayer = 15;

    engine::Ref<CharacterStats> target;  ///< the character hunted; none when null
    bool PistolEnemy = false;            ///< its pistol may be hidden until it engages
    bool TargetOtherthenPlayer = false;  ///< hunts the mission's hostage, not the player
    bool DetectFriendlyPlayer = false;   ///< a spawned copy senses in every mission
    bool MeeleEnemy = false;
    float MeeleEnemyStoppingDistance = 0;  ///< units
    bool MeelePlayerDamaage = false;
    bool DeativePistolAtStart = false;  ///< hide the pistol model shortly after start
    bool goToPos = false;               ///< a move order of the current state was given
    engine::Vec3 lastKnownPosition;     ///< where the target was seen, below its origin
    engine::Vec3 pointOfInterest;
    float alertTimer = 0;  ///< s
    int alertTimerIncrement = 0;
    float alertMultiplier = 1;
    engine::Ref<engine::GameObject> WeaponPickup;  ///< shown where the soldier dies
    AIstates aiStates = AIstates::patrol;
    bool PlayerSoldier = false;  ///< a friendly soldier
    EnemiesInstantiation enemiesInstantiation;
    bool AlarmEnemies = false;                 ///< starts with the player as target
    bool Clone = false;                        ///< a spawned copy: keeps its alert flag at start
    engine::Ref<engine::Component> plControl;  ///< the body's unit control
    engine::Ref<CharacterStats> charStats;
    engine::Ref<EnemiesManager> enManager;
    engine::Ref<CommonBehavior> commonBehaviors;
    engine::Ref<ChaseBehavior> chaseBehavior;
    engine::Ref<AttackBehavior> attackBehavior;
    engine::Ref<AlliesBehavior> alliesBehavior;
    engine::Ref<EnemySightSphere> sightSphere;
    uint32_t excludeLayers = ~0u;                  ///< the layers the sight ray can hit
    engine::Ref<engine::Component> Weaponmanager;  ///< the body's weapon manager
    bool OnlyOnce = true;                          ///< the first engagement has not happened yet
    engine::Ref<engine::GameObject> Head;          ///< its capsule is the head hit box
    std::vector<engine::Ref<engine::GameObject>> AfterDeadCollider;  ///< capsules on at death
    bool EnemyInRange = false;            ///< the last tick found it inside the active range
    engine::Ref<engine::GameObject> HUD;  ///< its marker, shown shortly after start
    bool RunUpdate = true;                ///< false: frozen, ticks do nothing
    engine::Quat targetRot;
    bool rotateToFaceTarget = false;
    engine::Vec3 raycastStartOffset{0, 1.6f, 0};  ///< the sight ray's start from the origin

    static void reflect(engine::Reflector<EnemyAI>& r);

    void start() override;
    /// A friendly soldier runs one AI step a frame by itself.
    void update() override;

    /// One managed tick: the range gate, then one AI step or sleep.
    void Tick();
    /// One AI step.
    void LessUpdate();
    /// The state entry named `behaviour` at the next delayed-call pass; `delay` is not used.
    void ChangeAIBehaviour(std::string_view behaviour, float delay);

    void AI_State_Normal();
    void AI_State_Chase();
    void AI_State_HasTarget();
    void AI_State_Search();
    void AI_State_Attack();
    void AI_State_OnAlert_RunListOfBehaviours();
    void AI_State_Cover();
    void AI_State_DecideByStats();
    void GoOnAlert(const engine::Vec3& poi);

    void TargetAvailable();
    /// The sight ray: true when the target is seen.
    bool sightRaycasts();
    /// Where the sight ray aims on `aim`: 1 above its origin, kept inside its collider.
    static engine::Vec3 sightPoint(const CharacterStats& aim);
    /// `y` kept within the height of `aim`'s own collider, a little in from its ends, so a ray
    /// aimed there meets the body instead of passing over it or between the legs.
    static float insideBody(const CharacterStats& aim, float y);
    void LookAtTarget(const engine::Vec3& positionToLook);
    /// As LookAtTarget, turning only past a wide angle until faced (the override list keeps
    /// the soldier ticked meanwhile).
    void LookAtTargetIK(const engine::Vec3& positionToLook);

    void ActiveHUD();
    void DeativeWeaponMesh();

    /// Puts an enemy soldier on its manager's override list, once.
    void joinOverride();

    /// The soldier's own animator: found at start, looked up again only once it is gone.
    engine::Animator* animator() const;

private:
    void step();
    /// The answer of the last sight ray of this AI step and what it was cast with. A chase
    /// step asks twice with nothing moved in between; outside a step every ask casts.
    struct SightMemo {
        bool valid = false;
        engine::Vec3 origin, aimPosition;
        engine::Quat aimRotation;
        float reach = 0;
        uint32_t layers = 0;
        const CharacterStats* aim = nullptr;
        bool ok = false;
    };
    /// Whether the sight ray from `origin` towards `to` counts `aim` as seen.
    bool castSight(const CharacterStats& aim, const engine::Vec3& origin, const engine::Vec3& to,
                   float reach);

    void resetMove();
    void firstEngagement();
    void sleep();
    /// The flat forward and the flat direction towards `p`; false for a NaN point.
    bool turnFlat(const engine::Vec3& p, engine::Vec3& fwd, engine::Vec3& dir);
    /// One step of the turn towards the flat direction `dir`.
    void turnTowards(const engine::Vec3& dir);
    void leaveOverride();
    bool nanLogged_ = false;
    size_t overrideAt_ = 0;  ///< where this soldier last stood in the override list
    mutable engine::Ref<engine::Animator> animator_;
    bool inStep_ = false;  ///< inside LessUpdate: the sight memo may answer
    SightMemo sightMemo_;
};

}  // namespace game
