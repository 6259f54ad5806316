/*
 * Drives an NPC through a chain of coroutines. Enabling it starts SpawnNPC, which puts the agent
 * on the navigation mesh and hands over to hunting, Patrol or StandWatch; `chainRoutine_` holds
 * the behaviour that took over last. The two watching loops poll for a target, await AttackTarget
 * when there is one, and otherwise move through TravelToPoint and SetSpeed, which also choose the
 * animation and the step interval. Commands start no movement themselves: they change
 * `followPlayer`, `orderedMove` and `startPosition`, the place to hold or return to, and the loops
 * act on these at their next pass.
 */
#include "enemies/AIR.h"

#include <cmath>

#include "combat/CameraControl.h"
#include "combat/CharacterDamage.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/NPCAttack.h"
#include "combat/PlayerWeapons.h"
#include "enemies/NPCRegistry.h"
#include "enemies/WaypointGroup.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace game {

namespace {

constexpr float kAgentAcceleration = 60;   ///< m/s² while it runs its routines
constexpr float kRemoveAfterSpawn = 0.1f;  ///< s before the spawn routine places the agent
constexpr int kSearchLayers[] = {0, 10, 11, 13, 20};

engine::AudioSource& addSource(engine::GameObject& g, float volume) {
    auto& a = g.addComponent<engine::AudioSource>();
    a.playOnAwake = false;
    a.volume = volume;
    a.pitch = 1;
    a.spatialBlend = 1;
    a.maxDistance = AIR::kSoundRange;
    a.rolloffMode = engine::AudioRolloffMode::Linear;
    return a;
}

}  // namespace

void AIR::reflect(engine::Reflector<AIR>& r) {
    r.method("CommandNPC", &AIR::CommandNPC)
        .field("factionNum", &AIR::factionNum)
        .field("followPlayer", &AIR::followPlayer)
        .field("orderedMove", &AIR::orderedMove)
        .field("targetVisible", &AIR::targetVisible)
        .field("attackFinished", &AIR::attackFinished);
}

// ---------------------------------------------------------------------------------------------
// Enabling and scene start

void AIR::onEnable() {
    startPosition = transform().position();
    timeout = 0;
    attackedTime = -16;
    // Dated two clip lengths back so that the joke counts as over from the start: a 5 s clip gives
    // -10, and at time 0 the 10 s elapsed exceed 5.
    if (jokeFx) jokePlaying = -2 * jokeFx->length();
    // Sources are added when none is set, so enabling the NPC again reuses the first pair instead
    // of piling up components.
    if (!footstepsFx) footstepsFx = &addSource(gameObject(), footStepVol);
    if (!vocalFx) vocalFx = &addSource(gameObject(), vocalVol);
    searchMask = 0;
    for (int l : kSearchLayers)
        searchMask |= 1u << l;
    if (!objectWithAnims) objectWithAnims = &gameObject();
    AnimatorComponent = objectWithAnims->getComponent<engine::Animator>();
    if (!AnimatorComponent)
        AnimatorComponent = objectWithAnims->getComponentInChildren<engine::Animator>();
    findPlayer();
    NPCAttackComponent = getComponent<NPCAttack>();
    CharacterDamageComponent = getComponent<CharacterDamage>();
    agent = getComponent<engine::NavMeshAgent>();
    // Enabling can happen repeatedly; the list is rebuilt so that it holds no duplicates. Inactive
    // children count too, as they may be switched on later.
    colliders.clear();
    for (engine::Collider* c : gameObject().getComponentsInChildren<engine::Collider>(true))
        colliders.emplace_back(c);
    attackRangeAmt = attackRange;
    animState(kAnimIdle);
    // An NPC marked `spawned` gets its fields reset here but no routine. For the others the old
    // routines stop first, or two chains would steer one agent.
    if (!spawned) {
        stopAllRoutines();
        chainRoutine_ = startRoutine(SpawnNPC());
    }
}

void AIR::start() {
    NPCMgrObj = engine().find(NPCRegistry::kObjectName);
    if (NPCMgrObj) NPCRegistryComponent = NPCMgrObj->getComponent<NPCRegistry>();
    if (NPCRegistry* reg = NPCRegistryComponent.get())
        reg->Npcs.emplace_back(this);
    else
        log().info("AIR '{0}': no NPCRegistry on '{1}'; it picks no targets", gameObject().name(),
                   NPCRegistry::kObjectName);
    findPlayer();
    // The chance is the share that stays: 1 keeps the NPC, 0.25 removes it about three times in
    // four.
    if (random().value() > randomSpawnChance) engine().destroy(gameObject());
}

// Reaches the player through the main camera's CameraControl. It runs on enabling and again at
// start, so a camera that was not there the first time is picked up by the second call; without
// one the fields keep their values. The weapon is the one current at the moment of the call.
void AIR::findPlayer() {
    const engine::Camera* cam = engine::Camera::main(engine());
    CameraControl* cc = cam ? cam->gameObject().getComponent<CameraControl>() : nullptr;
    if (!cc) return;
    playerObj = cc->playerObj;
    if (!playerObj) return;
    playerTransform = playerObj;
    FPSWalker = playerObj->getComponent<FPSRigidBodyWalker>();
    PlayerWeaponsComponent = cc->PlayerWeaponsComponent;
    if (PlayerWeaponsComponent)
        WeaponBehaviorComponent = PlayerWeaponsComponent->CurrentWeaponBehaviorComponent;
}

// ---------------------------------------------------------------------------------------------
// Spawning, watch and patrol

engine::Routine AIR::SpawnNPC() {
    co_await engine::WaitSeconds{kRemoveAfterSpawn};
    engine::NavMeshAgent* a = agent.get();
    if (!a) {
        log().info("AIR '{0}' has no navigation agent; it stays where it is", gameObject().name());
        co_return;
    }
    // The agent stays off while the mesh is looked for, and comes back on below once the NPC is
    // known to stand within reach of it.
    a->setEnabled(false);
    // An NPC off the mesh keeps its agent off: it has said so in its own line.
    if (!nearMesh()) {
        // One more try a frame later covers a mesh that becomes available just after this NPC.
        // After that the routine ends and no behaviour starts.
        co_await engine::NextFrame{};
        if (!nearMesh()) {
            if (!offMeshLogged_) log().info(kOffMeshMessage);
            offMeshLogged_ = true;
            co_return;
        }
    }
    // The coroutine may have been suspended since the agent was last read, and it can be destroyed
    // in that time, so the reference is read again.
    a = agent.get();
    if (!a) co_return;
    a->setEnabled(true);
    a->speed = runSpeed;
    a->acceleration = kAgentAcceleration;
    spawnTime = time().time();
    startRoutine(PlayFootSteps());
    // The yaw routine writes the model's local rotation, so it runs just for a model on an object
    // of its own; otherwise it would overwrite the NPC's own heading.
    if (objectWithAnims && objectWithAnims.get() != &gameObject()) startRoutine(UpdateModelYaw());
    // Hunting skips watch and patrol: the player becomes the target without having been seen, and
    // the attack starts at once. The faction and the attack range are overwritten for good, not
    // just for the hunt.
    if (huntPlayer) {
        factionNum = 2;
        if (playerTransform) {
            target = playerTransform;
            targetEyeHeight = playerCapsuleHeight() * kEyeShare;
            lastVisibleTargetPosition =
                playerTransform->transform().position() + engine::Vec3::up() * targetEyeHeight;
        }
        attackRange = 2048;
        chainRoutine_ = startRoutine(AttackTarget());
        speedAmt = runSpeed;
        if (playerTransform) TravelToPoint(playerTransform->transform().position());
        co_return;
    }
    WaypointGroup* group = waypointGroup.get();
    // `firstWaypoint` counts from 1, so 1 means `wayPoints[0]`. A number outside the group or an
    // empty entry falls through to standing watch at the spawn position.
    if (!standWatch && group && firstWaypoint >= 1 &&
        size_t(firstWaypoint) <= group->wayPoints.size() &&
        group->wayPoints[size_t(firstWaypoint - 1)]) {
        curWayPoint = group->wayPoints[size_t(firstWaypoint - 1)];
        startPosition = curWayPoint->transform().position();
        speedAmt = runSpeed;
        TravelToPoint(startPosition);
        chainRoutine_ = startRoutine(Patrol());
    } else {
        if (!standWatch && group)
            log().warning("AIR '{0}': waypoint {1} not in its group; it stands watch",
                          gameObject().name(), firstWaypoint);
        speedAmt = walkSpeed;
        TravelToPoint(startPosition);
        chainRoutine_ = startRoutine(StandWatch());
    }
}

bool AIR::nearMesh() const {
    const auto* nav = engine().system<engine::NavWorld>();
    return nav && nav->samplePosition(transform().position(), kOnMeshReach).has_value();
}

// One look around for the watching loops; true means the caller should attack. The range is set
// before CanSeeTarget runs. When nothing is seen or heard, the registry is asked for a target, but
// the result is still false: that target is tested at the next poll.
bool AIR::pollStep() {
    const float now = time().time();
    // For `kAlertMemory` seconds after `attackedTime` the range is six times as long: 20 m becomes
    // 120 m.
    attackRangeAmt = now - attackedTime < kAlertMemory ? attackRange * 6 : attackRange;
    // Switches off collisions between this NPC and the player's capsule. It is retried at each
    // poll until the player is active and has a capsule, then done once.
    if (!collisionState && playerObj && playerObj->activeInHierarchy() && FPSWalker &&
        FPSWalker->capsule) {
        if (auto* world = engine().system<engine::PhysicsWorld>())
            for (const auto& c : colliders)
                if (c) world->ignoreCollision(*c, *FPSWalker->capsule);
        collisionState = true;
    }
    CanSeeTarget();
    if ((target && targetVisible) || heardPlayer || heardTarget) return true;
    if (NPCRegistry* reg = NPCRegistryComponent.get())
        reg->FindClosestTarget(gameObject(), *this, transform().position(), attackRangeAmt,
                               factionNum);
    return false;
}

void AIR::followStep() {
    if (!playerTransform) return;
    const float now = time().time();
    const engine::Vec3 p = playerTransform->transform().position();
    const float d = (transform().position() - p).length();
    // Distances fall in three bands. With `pickNextDestDist` at 2.5, the NPC runs beyond 5 m and
    // stops within 2.5 m. In between it drops to a walk after `kWalkAgain` seconds without
    // running, which keeps it from switching gait back and forth at the 5 m border.
    if (d > pickNextDestDist) {
        if (d > 2 * pickNextDestDist) {
            speedAmt = runSpeed;
            lastRunTime = now;
        } else if (now - lastRunTime > kWalkAgain) {
            speedAmt = walkSpeed;
        }
        TravelToPoint(p);
    } else {
        stopMoving();
    }
}

void AIR::stopMoving() {
    speedAmt = 0;
    if (agent) agent->isStopped = true;
    SetSpeed(0);
    if (attackFinished && time().time() > attackTime) animState(kAnimIdle);
}

engine::Routine AIR::StandWatch() {
    for (;;) {
        // `huntPlayer` may be set while the NPC is already watching; going back through SpawnNPC
        // takes its hunting branch.
        if (huntPlayer) {
            chainRoutine_ = startRoutine(SpawnNPC());
            co_return;
        }
        // Awaiting the attack suspends this loop until it ends, so the two do not give the agent
        // competing destinations.
        if (pollStep()) co_await startRoutine(AttackTarget());
        if (time().time() > attackTime) {
            const float d = (transform().position() - startPosition).length();
            // An order outranks following. With `orderedMove` the NPC runs to `startPosition` even
            // if it follows the player; without either it walks back there when it has strayed,
            // then stops.
            if (!followPlayer || orderedMove) {
                if (d > pickNextDestDist) {
                    speedAmt = orderedMove ? runSpeed : walkSpeed;
                    TravelToPoint(startPosition);
                } else if (!followPlayer) {
                    stopMoving();
                }
            } else {
                followStep();
            }
        }
        // While `animInit` is set the loop passes once a frame instead of once per poll interval.
        if (animInit)
            co_await engine::NextFrame{};
        else
            co_await engine::WaitSeconds{kPollInterval};
    }
}

engine::Routine AIR::Patrol() {
    for (;;) {
        if (huntPlayer) {
            chainRoutine_ = startRoutine(SpawnNPC());
            co_return;
        }
        WaypointGroup* group = waypointGroup.get();
        engine::GameObject* wp = curWayPoint.get();
        if (!group || !wp || group->wayPoints.empty()) {
            chainRoutine_ = startRoutine(StandWatch());
            co_return;
        }
        const engine::Vec3 goal = wp->transform().position();
        const float d = (transform().position() - goal).length();
        int number = 0;
        // The index is searched anew on each pass, since the routine remembers the waypoint object
        // and not its number. If an object is listed twice, the later entry wins.
        for (size_t i = 0; i < group->wayPoints.size(); ++i)
            if (group->wayPoints[i].get() == wp) number = int(i);
        const bool last = size_t(number) + 1 == group->wayPoints.size();
        // The patrol ends at a lone waypoint, or at the last one with `patrolOnce`.
        // `startPosition` moves there first, because StandWatch would otherwise send the NPC back
        // to its old place.
        if (d < pickNextDestDist && (group->wayPoints.size() == 1 || (patrolOnce && last))) {
            speedAmt = 0;
            startPosition = goal;
            chainRoutine_ = startRoutine(StandWatch());
            co_return;
        }
        if (d < pickNextDestDist) {
            // `goal` keeps the waypoint just reached for the rest of this pass; the new one is
            // read at the next.
            curWayPoint = PickNextWaypoint(wp, number);
            if (spawned) walkOnPatrol = true;
        }
        if (pollStep()) co_await startRoutine(AttackTarget());
        if (time().time() > attackTime) {
            // The two flags give four cases: following without an order follows the player;
            // neither flag, or both together, continues the patrol; an order alone runs to
            // `startPosition` and holds there.
            if (followPlayer && !orderedMove) {
                followStep();
            } else if (!orderedMove || followPlayer) {
                speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
                TravelToPoint(goal);
            } else if ((transform().position() - startPosition).length() > pickNextDestDist) {
                speedAmt = runSpeed;
                TravelToPoint(startPosition);
            } else {
                stopMoving();
            }
        }
        co_await engine::WaitSeconds{kPollInterval};
    }
}

// Walks the group back and forth, turning at both ends: three waypoints give 0, 1, 2, 1, 0, 1. The
// early return for a single waypoint keeps the neighbour indices valid at the turns.
engine::GameObject* AIR::PickNextWaypoint(engine::GameObject* current, int number) {
    WaypointGroup* group = waypointGroup.get();
    if (!group || group->wayPoints.empty()) return current;
    const int n = int(group->wayPoints.size());
    if (n == 1) return group->wayPoints[0].get();
    number = std::clamp(number, 0, n - 1);
    if (!countBackwards) {
        if (number == n - 1) {
            countBackwards = true;
            return group->wayPoints[size_t(number - 1)].get();
        }
        return group->wayPoints[size_t(number + 1)].get();
    }
    if (number == 0) {
        countBackwards = false;
        return group->wayPoints[1].get();
    }
    return group->wayPoints[size_t(number - 1)].get();
}

// ---------------------------------------------------------------------------------------------
// Movement and animation

void AIR::TravelToPoint(const engine::Vec3& position) {
    // No new destination is taken during an attack, so the attack routine keeps control of the
    // agent.
    if (!attackFinished) return;
    if (engine::NavMeshAgent* a = agent.get(); a && a->isActiveAndEnabled()) {
        a->setDestination(position);
        // Undoes the stop left by stopMoving(); without it the agent would hold a destination and
        // stay put.
        a->isStopped = false;
        a->speed = speedAmt;
    }
    // Comes after the destination is set, because SetSpeed asks the agent whether it has a path.
    SetSpeed(speedAmt);
}

void AIR::SetSpeed(float speed) {
    const bool path = agent && agent->hasPath();
    // Exactly `walkSpeed` is a walk and anything above it a run. Without a path even a positive
    // speed counts as standing.
    if (speed > walkSpeed && path) {
        animState(kAnimRun);
        stepInterval = runStepTime;
    } else if (speed > 0 && path) {
        animState(kAnimWalk);
        stepInterval = walkStepTime;
    } else {
        // Idle waits until the attack is over and `attackTime` has passed, so that it does not cut
        // off the attack's animation. The interval of -1 tells the footstep and yaw routines that
        // the NPC stands.
        if (attackFinished && time().time() > attackTime) animState(kAnimIdle);
        stepInterval = -1;
    }
}

void AIR::InitializeAnim() {
    // The first call raises `animInit`, the second lowers it, and later calls leave it down, since
    // `animInitialized` stays set.
    if (animInit || animInitialized) {
        animInit = false;
    } else {
        animInit = true;
        animInitialized = true;
    }
}

void AIR::animState(int state) {
    if (engine::Animator* a = AnimatorComponent.get()) a->setInteger(kAnimState, state);
}

engine::Routine AIR::UpdateModelYaw() {
    for (;;) {
        engine::GameObject* model = objectWithAnims.get();
        if (!model) co_return;
        const float goal = stepInterval > 0 ? movingYaw : idleYaw;
        const float step = kModelYawRate * time().deltaTime();
        // Turns at a constant rate and lands on the goal without overshooting: with a step of 4
        // and a goal of 10 the yaw goes 0, 4, 8, 10.
        yawAmt = std::abs(goal - yawAmt) <= step ? goal : yawAmt + (goal > yawAmt ? step : -step);
        model->transform().setLocalRotation(engine::Quat::euler(0, yawAmt, 0));
        co_await engine::NextFrame{};
    }
}

engine::Routine AIR::PlayFootSteps() {
    for (;;) {
        if (!footSteps.empty() && stepInterval > 0 && footstepsFx) {
            const Clip& c = footSteps[size_t(random().range(0, int(footSteps.size())))];
            footstepsFx->pitch = 1;
            if (c) footstepsFx->playOneShot(c, footStepVol);
        }
        // The interval is read at each pass, so a change of gait affects the next wait and not the
        // one under way.
        co_await engine::WaitSeconds{stepInterval};
    }
}

// ---------------------------------------------------------------------------------------------
// Commands

void AIR::say(const Clip& clip, float volume, float blend) {
    engine::AudioSource* v = vocalFx.get();
    // An unset clip leaves the current voice line and `talkedTime` untouched; a set one replaces
    // the line, as all speech shares one source.
    if (!v || !clip) return;
    v->pitch = random().range(kPitchLow, 1.0f);
    v->spatialBlend = blend;
    v->clip = clip;
    v->volume = volume;
    v->play();
    talkedTime = time().time();
}

void AIR::CommandNPC() {
    if (factionNum != 1 || !followOnUse) return;
    const float now = time().time();
    // A command within `kCommandInterval` of the last counts as quick: it does not toggle
    // following, it just adds to the joke count.
    const bool quick = now - commandedTime <= kCommandInterval;
    if (!quick) {
        orderedMove = false;
        cancelRotate = false;
        commandedTime = now;
        if (attackFinished && !turning && playerTransform)
            startRotate(playerTransform->transform().position(), 10, 2, false);
        const bool jokeOver = !jokeFx || now - jokePlaying > jokeFx->length();
        const bool first = random().value() < 0.5f;
        if (followPlayer) {
            // Told to stay, the NPC holds where it stands now and not at its earlier post.
            startPosition = transform().position();
            followPlayer = false;
            if (jokeOver) say(first ? stayFx1 : stayFx2, vocalVol);
        } else {
            followPlayer = true;
            if (jokeOver) say(first ? followFx1 : followFx2, vocalVol);
        }
    }
    if (!jokeFx) return;
    // With `jokeActivate` at 3, the first command sets the count to 0 and four quick ones raise it
    // to 4, so the fifth in a row plays the joke. Each quick one renews the time window.
    jokeCount = quick ? jokeCount + 1 : 0;
    if (quick) commandedTime = now;
    if (jokeCount > jokeActivate) {
        say(jokeFx2 && random().value() < 0.5f ? jokeFx2 : jokeFx, vocalVol);
        jokePlaying = now;
        jokeCount = 0;
    }
}

void AIR::GoToPosition(const engine::Vec3& position, bool runToPos) {
    // StandWatch runs to the new place if `runToPos` is set and walks otherwise.
    startPosition = position;
    orderedMove = runToPos;
    cancelRotate = true;
}

void AIR::ChangeFaction(int faction) {
    // The old target was chosen for the old faction; clearing it lets the next poll choose by the
    // new number.
    target = nullptr;
    factionNum = faction;
}

}  // namespace game
