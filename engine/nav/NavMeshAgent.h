// A steering agent on the navigation mesh (soldiers, the dog, hostages, cars): joins the
// crowd when enabled, plans to its destination, and has the crowd move its transform.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/nav/NavMeshPath.h"

struct dtCrowdAgent;
struct dtCrowdAgentParams;

namespace engine {

class NavWorld;
class OffMeshLink;

/// How carefully an agent steers around other agents; None turns avoidance off.
enum class ObstacleAvoidance { None, LowQuality, MediumQuality, GoodQuality, HighQuality };

/// The off-mesh link an agent is crossing.
struct OffMeshLinkData {
    bool valid = false;
    Vec3 startPos, endPos;  ///< world space, in the direction of the crossing
    Ref<OffMeshLink> link;  ///< the content's link; null when it was destroyed
};

class NavMeshAgent : public Behaviour<NavMeshAgent> {
public:
    /// Closer than this to the end of its path (beyond the stopping distance) an agent has
    /// arrived: it stops and its velocity reads zero.
    static constexpr float kArrivalDistance = 0.05f;  // m
    /// An agent this close to a link's start (times its radius) steps onto the link.
    static constexpr float kLinkTriggerRadii = 2.5f;
    static constexpr float kMinTurnSpeed = 0.1f;  ///< m/s; slower agents keep their heading
    static constexpr int kMaxPriority = 99;
    /// Separation weight of the least important agent (priority 99); 0 for priority 0.
    static constexpr float kMaxSeparationWeight = 4.0f;

    // Designer values (copied by clones). Read every frame; bad values are logged once and
    // replaced (negative speeds by 0).
    float speed = 3.5f;             ///< m/s, top speed [>= 0]
    float acceleration = 8.0f;      ///< m/s^2 [>= 0]
    float angularSpeed = 120.0f;    ///< degrees per second, turning towards the velocity
    float stoppingDistance = 0.0f;  ///< m; the agent stops this far before its path's end
    /// Slows down so as to come to rest at the stopping distance; off, the agent runs at
    /// full speed until it is within it and then brakes at its acceleration.
    bool autoBraking = true;
    bool updatePosition = true;  ///< the crowd writes the transform's position
    bool updateRotation = true;  ///< the crowd turns the transform towards the velocity
    /// Off: the agent waits at a link's start until completeOffMeshLink().
    bool autoTraverseOffMeshLink = true;
    float baseOffset = 0.0f;  ///< m, the transform's height above the mesh
    float radius = 0.5f;      ///< m, for avoidance [0, NavWorld::kMaxAgentRadius]
    float height = 2.0f;      ///< m
    ObstacleAvoidance obstacleAvoidanceType = ObstacleAvoidance::HighQuality;
    /// 0 (others give way the most) to 99 (gives way the most).
    int avoidancePriority = 50;
    /// True brakes to a halt and holds the path; false resumes it.
    bool isStopped = false;

    static void reflect(Reflector<NavMeshAgent>& r);

    NavMeshAgent() = default;
    NavMeshAgent(const NavMeshAgent&) = default;  // settings only: the crowd state is fresh
    ~NavMeshAgent() override;

    void onEnable() override;
    void onDisable() override;

    /// In the crowd: placed within NavWorld::kOnMeshExtents of the mesh when enabled.
    bool isOnNavMesh() const;
    /// Plans to `target` at once. False (and no path) when the agent is off the mesh or no
    /// mesh is near the target; a target off the mesh or cut off gives a Partial path to the
    /// nearest reachable point.
    bool setDestination(const Vec3& target);
    /// Where the current path ends, on the mesh (a Partial path's reachable end); the last
    /// point asked for when there is no path.
    Vec3 destination() const;
    /// Follows a path from NavWorld::calculatePath; false when it is invalid or stale.
    bool setPath(const NavMeshPath& path);
    void resetPath();
    /// A path from the agent's position; see NavWorld::calculatePath.
    bool calculatePath(const Vec3& target, NavMeshPath& path) const;
    /// Moves the agent to the mesh point nearest `position` (within kOnMeshExtents) and
    /// clears its path; false, and nothing moves, when the mesh is not there.
    bool warp(const Vec3& position);

    bool hasPath() const;
    bool pathPending() const;
    /// Of the current path; Invalid after a failed setDestination or setPath.
    NavPathStatus pathStatus() const { return rt_.status; }
    /// Along the path to its end, m; 0 without a path.
    float remainingDistance() const;
    Vec3 velocity() const;         ///< m/s
    Vec3 desiredVelocity() const;  ///< m/s, after avoidance, before the acceleration limit
    Vec3 nextPosition() const;     ///< the simulated position (base offset included)
    Vec3 steeringTarget() const;   ///< the next corner the agent heads for

    bool isOnOffMeshLink() const { return rt_.onLink; }
    OffMeshLinkData currentOffMeshLinkData() const;
    /// Puts an agent on a link at the link's end and lets it walk on.
    void completeOffMeshLink();

private:
    friend class NavWorld;

    /// Crowd state; a copy starts fresh, so clones copy settings only.
    struct Runtime {
        NavWorld* world = nullptr;
        int index = -1;  ///< crowd slot
        /// The slot's agent, set and cleared with the index: the crowd's agents stay where
        /// they are for the crowd's life, and every agent leaves before a crowd goes.
        dtCrowdAgent* agent = nullptr;
        bool hasPath = false;
        bool arrived = false;
        NavPathStatus status = NavPathStatus::Complete;
        Vec3 destination;             ///< as asked for
        uint32_t writtenVersion = 0;  ///< transform version after our last write
        bool cornersStale = false;    ///< a new path: the crowd has not found its corners yet
        bool onLink = false;
        bool linkByCrowd = false;  ///< Detour crosses it itself (no manual completion)
        bool linkAtStart = false;  ///< reached the start point of the crossing
        uint32_t linkRef = 0;
        uint32_t lastLinkCorner = 0;  ///< link id seen among the corners, for the fallback
        Vec3 linkStart, linkEnd;
        bool badValueLogged = false;
        bool noWorldLogged = false;

        Runtime() = default;
        Runtime(const Runtime&) {}
        Runtime& operator=(const Runtime&) { return *this; }
    };

    /// Called by NavWorld around each crowd step.
    void beforeCrowd(float dt);
    void afterCrowd(float dt);
    void fillParams(dtCrowdAgentParams& params, float maxSpeed);
    float settingsSpeed();
    float brakingSpeed(float maxSpeed);
    void tryEnterLink();
    void advanceLink(float dt);
    void finishLink();
    void follow(const Vec3& position);  ///< code moved the transform
    void teleport(uint32_t ref, const Vec3& onMesh);
    float checked(float value, float lo, float hi, float fallback);
    void applyCorridor(int count, const Vec3& end, NavPathStatus status);
    void writePose(float dt);
    void leftCrowd();
    Vec3 agentPosition() const;  ///< transform position less the base offset

    Runtime rt_;
};

}  // namespace engine
