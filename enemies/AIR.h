// A character of the second NPC kind: it stands watch or patrols a waypoint group on the
// navigation mesh, hears the player's shots, sees the player or hostile NPCs, chases, turns and
// shoots through its NPCAttack, and, in faction 1, follows, stays or moves on the player's
// command. Its behaviour runs as routines it starts and stops on itself.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class CapsuleCollider;
class Collider;
class NavMeshAgent;
class Transform;
}  // namespace engine

namespace game {

class CharacterDamage;
class FPSRigidBodyWalker;
class NPCAttack;
class NPCRegistry;
class NPCSpawner;
class PlayerWeapons;
class WaypointGroup;
class WeaponBehavior;

class AIR : public engine::Behaviour<AIR> {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    static constexpr float kCommandInterval = 0.5f;  ///< s between two accepted commands
    static constexpr float kPollInterval = 0.3f;     ///< s between polls and attack loops
    static constexpr float kAlertMemory = 6;         ///< s a hit or a heard shot is remembered
    static constexpr float kSpawnSettle = 1;         ///< s after spawning before it perceives
    static constexpr float kShotHeard = 2;           ///< s a player's shot stays audible
    static constexpr float kBehindDot = -0.45f;      ///< below: the player is behind it
    static constexpr float kLeanNear = 2;            ///< m: nearer, a leaning player is himself
    static constexpr float kLeanMin = 0.1f;          ///< lean amount that counts as leaning
    static constexpr float kEyeShare = 0.25f;        ///< the player's aim height, of his capsule
    static constexpr float kModelYawRate = 180;      ///< degrees a second
    static constexpr float kPitchLow = 0.94f;        ///< lowest random pitch of a voice line
    static constexpr float kAfterShot = 2;           ///< s it stands after a shot
    static constexpr float kWalkAgain = 2;           ///< s after running before walking again
    static constexpr float kSoundRange = 10;         ///< m, its audio sources' reach
    static constexpr float kOnMeshReach = 2;         ///< m from the mesh an agent is placed
    static constexpr int kAnimIdle = 0, kAnimWalk = 1, kAnimRun = 2, kAnimAttack = 3;
    static constexpr std::string_view kAnimState = "AnimState";
    static constexpr std::string_view kAttackTrigger = "Attack";
    static constexpr std::string_view kOffMeshMessage =
        "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or "
        "reposition NPC closer to navmesh.";

    // Links.
    engine::Ref<engine::GameObject> playerObj;
    engine::Ref<engine::GameObject> playerTransform;
    engine::Ref<FPSRigidBodyWalker> FPSWalker;
    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
    engine::Ref<WeaponBehavior> WeaponBehaviorComponent;
    engine::Ref<engine::GameObject> NPCMgrObj;
    engine::Ref<NPCRegistry> NPCRegistryComponent;
    engine::Ref<NPCAttack> NPCAttackComponent;
    engine::Ref<CharacterDamage> CharacterDamageComponent;
    engine::Ref<NPCSpawner> NPCSpawnerComponent;
    engine::Ref<AIR> TargetAIComponent;  ///< the target's AI when the target is an NPC
    engine::Ref<engine::NavMeshAgent> agent;
    std::vector<engine::Ref<engine::Collider>> colliders;
    engine::Ref<engine::Animator> AnimatorComponent;
    engine::Ref<engine::GameObject> objectWithAnims;  ///< none: the NPC itself

    // Setup.
    bool spawned = false;  ///< made by a spawner
    float randomSpawnChance = 1;
    int factionNum = 1;  ///< 1, 2 or 3; each faction is hostile to the other two
    bool huntPlayer = false, standWatch = false;
    engine::Ref<WaypointGroup> waypointGroup;
    int firstWaypoint = 1;  ///< counted from 1
    bool patrolOnce = false, walkOnPatrol = true;
    bool followOnUse = false;  ///< accepts the player's commands
    bool leadPlayer = false;   ///< ignores group move orders
    bool ignoreFriendlyFire = false;

    // Movement.
    float runSpeed = 6, walkSpeed = 1, speedAmt = 1;  ///< m/s
    float pickNextDestDist = 2.5f;                    ///< m: this close a point is reached
    engine::Vec3 startPosition;                       ///< home or ordered point
    engine::Ref<engine::GameObject> curWayPoint;
    bool countBackwards = false;
    float lastRunTime = -16;
    bool followPlayer = false, orderedMove = false, cancelRotate = false, turning = false;
    bool followed = false;  ///< a move trigger sent it and it has not arrived
    float idleYaw = 0, movingYaw = 0, yawAmt = 0;  ///< degrees

    // Combat.
    float shootRange = 15, attackRange = 30, attackRangeAmt = 30, listenRange = 30;  ///< m
    float sneakRangeMod = 0.4f;
    float shootAngle = 3;  ///< degrees
    float delayShootTime = 0.35f, shotDuration = 0;
    float eyeHeight = 0.4f;  ///< m
    float attackTime = -16;  ///< until then it stands after a shot
    bool attackFinished = true;
    float attackedTime = -16;
    bool playerAttacked = false, damaged = false;

    // Perception.
    engine::Ref<engine::GameObject> target;
    bool targetVisible = false, heardPlayer = false, heardTarget = false, pursueTarget = false;
    bool sightBlocked = false, playerIsBehind = false;
    float targetEyeHeight = 0;
    engine::Vec3 lastVisibleTargetPosition, targetPos, targetDirection;
    float targetDistance = 0;
    float timeout = 0, spawnTime = 0;
    uint32_t searchMask = 0;
    std::vector<engine::RaycastHit> hits;
    std::optional<engine::RaycastHit> attackHit;

    // Voice.
    engine::Ref<engine::AudioSource> vocalFx;
    float vocalVol = 0.7f;
    Clip stayFx1, stayFx2, followFx1, followFx2, moveToFx1, moveToFx2;
    Clip jokeFx, jokeFx2;
    int jokeActivate = 33, jokeCount = 0;
    float jokePlaying = -16, talkedTime = -16, commandedTime = -16;
    std::vector<Clip> tauntSnds;
    float tauntDelay = 2, tauntChance = 0.5f, tauntVol = 0.7f, lastTauntTime = -16;
    bool cancelAttackTaunt = false;
    std::vector<Clip> alertSnds;
    float alertVol = 0.7f;
    bool alertTaunt = false;

    // Footsteps.
    engine::Ref<engine::AudioSource> footstepsFx;
    std::vector<Clip> footSteps;
    float footStepVol = 0.5f, walkStepTime = 1, runStepTime = 1;
    float stepInterval = -1;  ///< s; −1 while not moving

    // Poll.
    bool animInit = false, animInitialized = false, collisionState = false;

    static void reflect(engine::Reflector<AIR>& r);

    void onEnable() override;
    void start() override;

    /// The player's use action: a following NPC stays where it is, any other follows.
    void CommandNPC();
    void GoToPosition(const engine::Vec3& position, bool runToPos);
    void ChangeFaction(int faction);
    void TravelToPoint(const engine::Vec3& position);
    void SearchTarget(const engine::Vec3& position);
    void SetSpeed(float speed);
    engine::GameObject* PickNextWaypoint(engine::GameObject* current, int number);
    void InitializeAnim();
    void CanSeeTarget();

    engine::Routine SpawnNPC();
    engine::Routine StandWatch();
    engine::Routine Patrol();
    engine::Routine AttackTarget();
    engine::Routine Shoot();
    engine::Routine RotateTowards(engine::Vec3 position, float rotationSpeed, float turnTimer,
                                  bool attacking);
    engine::Routine UpdateModelYaw();
    engine::Routine PlayFootSteps();

    /// Starts RotateTowards, stopping the one that runs.
    void startRotate(const engine::Vec3& position, float rotationSpeed, float turnTimer,
                     bool attacking);
    /// True when `t` is the player or his lean point.
    bool isPlayerTarget(const engine::GameObject* t) const;
    /// The player's capsule height, or 0 without one.
    float playerCapsuleHeight() const;
    /// The player's current weapon, or null.
    WeaponBehavior* currentWeapon();
    engine::GameObject* leanTransform() const;
    /// Plays `clip` on the voice source at a random pitch, fully 3D.
    void say(const Clip& clip, float volume, float blend = 1);

private:
    /// The poll step StandWatch and Patrol share; true when it should attack.
    bool pollStep();
    /// A mesh point lies within the agent's placing reach.
    bool nearMesh() const;
    /// Movement towards the player when following (StandWatch, Patrol).
    void followStep();
    void stopMoving();
    void animState(int state);
    void findPlayer();
    bool targetAIEnabled() const;
    void hearingTest(float d);
    void leanTest(float d);
    void sightTest();
    bool inHierarchy(const engine::GameObject* obj, const engine::GameObject& of) const;

    engine::RoutineHandle rotateRoutine_, chainRoutine_;
    bool offMeshLogged_ = false;
};

}  // namespace game
