/*
 * Drives one slot of a Detour crowd from a component's settings and writes the simulated pose back
 * to its transform. Around each crowd update, beforeCrowd passes in moves made by code and fresh
 * parameters, and afterCrowd takes the result out. Paths are planned through NavWorld and put
 * straight into the agent's corridor, so the crowd sees a target that is already valid. Off-mesh
 * links are normally crossed by this code, with the crowd agent held in the off-mesh state
 * meanwhile. The shared state is rt_: its index and agent are set only while the agent has a crowd
 * slot, and its flags must be kept in step with the crowd's own fields.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/nav/NavDetour.h"
#include "engine/nav/NavWorld.h"
#include "engine/nav/OffMeshLink.h"

namespace engine {

using namespace navdetail;

namespace {

/// A destination this close to the current one keeps the current path.
constexpr float kSameGoalDistance = 0.01f;  // m
/// A transform moved by code farther than this from the agent takes the agent along.
constexpr float kFollowDistance = 0.001f;  // m
/// Below this speed an agent at rest reads exactly zero velocity.
constexpr float kRestSpeed = 0.01f;  // m/s
/// Corridor polygons searched for a link ahead before corners are computed afresh.
constexpr int kLinkLookahead = 32;

bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// A setting out of range, logged once per agent: out of line, so that the test for a good
/// value (every setting, every frame) is inlined where it is read.
[[gnu::noinline]] float replaced(const Component& agent, bool& logged, float v, float lo, float hi,
                                 float fallback) {
    // One flag covers all settings, so a second bad setting on the same agent is replaced without
    // a line of its own.
    if (!logged)
        agent.log().warning("navigation: agent '{0}' has a setting out of range ({1}); replaced",
                            agent.gameObject().path(), v);
    logged = true;
    // NaN needs its own case because std::clamp would hand it back unchanged. Infinities and other
    // values go to the nearest limit: a speed of 5000 becomes 1000, not the fallback.
    return std::isnan(v) ? fallback : std::clamp(v, lo, hi);
}

}  // namespace

void NavMeshAgent::reflect(Reflector<NavMeshAgent>& r) {
    r.field("speed", &NavMeshAgent::speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("autoBraking", &NavMeshAgent::autoBraking)
        .field("updatePosition", &NavMeshAgent::updatePosition)
        .field("updateRotation", &NavMeshAgent::updateRotation)
        .field("autoTraverseOffMeshLink", &NavMeshAgent::autoTraverseOffMeshLink)
        .field("baseOffset", &NavMeshAgent::baseOffset)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("avoidancePriority", &NavMeshAgent::avoidancePriority)
        .field("isStopped", &NavMeshAgent::isStopped);
}

// attach gave the world a reference to this object, so the world has to let go of it before the
// memory is freed.
NavMeshAgent::~NavMeshAgent() {
    if (rt_.world) rt_.world->detach(*this);
}

void NavMeshAgent::onEnable() {
    NavWorld* w = engine().system<NavWorld>();
    if (!w) {
        // The flag isn't cleared on disable, so switching the agent off and on again doesn't
        // repeat the warning.
        if (!rt_.noWorldLogged)
            log().warning("navigation: agent '{0}' found no NavWorld; it stays off the mesh",
                          gameObject().path());
        rt_.noWorldLogged = true;
        return;
    }
    w->attach(*this);
}

void NavMeshAgent::onDisable() {
    if (rt_.world) rt_.world->detach(*this);
}

// ---------------------------------------------------------------- settings

float NavMeshAgent::checked(float v, float lo, float hi, float fallback) {
    // Both limits are allowed values, and a good value comes back untouched.
    if (std::isfinite(v) && v >= lo && v <= hi) return v;
    return replaced(*this, rt_.badValueLogged, v, lo, hi, fallback);
}

float NavMeshAgent::settingsSpeed() {
    // A NaN speed falls back to 0, so the agent stands still.
    return checked(speed, 0, 1000, 0);
}

// Builds the whole parameter set from the public fields. beforeCrowd calls it each time, so a
// changed field takes effect at the next crowd update without a setter. The top speed is passed in
// because braking and links decide it.
void NavMeshAgent::fillParams(dtCrowdAgentParams& p, float maxSpeed) {
    p = dtCrowdAgentParams{};
    p.radius = checked(radius, 0, NavWorld::kMaxAgentRadius, 0.5f);
    p.height = checked(height, 0.01f, 100, 2);
    p.maxAcceleration = checked(acceleration, 0, 10000, 8);
    p.maxSpeed = maxSpeed;
    // The lower bound keeps the query ranges useful for an agent of radius 0: it gets 1.2 m and 3
    // m, while a radius of 0.5 gets 6 m and 15 m.
    const float range = std::max(p.radius, 0.1f);
    p.collisionQueryRange = range * 12;
    p.pathOptimizationRange = range * 30;
    const int priority = std::clamp(avoidancePriority, 0, kMaxPriority);
    // The weight grows with the priority number, so a higher number makes the agent steer away
    // from its neighbours more strongly, and 0 gives no separation push at all.
    p.separationWeight = kMaxSeparationWeight * float(priority) / float(kMaxPriority);
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (obstacleAvoidanceType != ObstacleAvoidance::None) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        // The crowd counts its avoidance presets from 0, so enum value 1 selects preset 0 and
        // value 4 preset 3. The clamp keeps odd values inside those four.
        p.obstacleAvoidanceType =
            static_cast<unsigned char>(std::clamp(int(obstacleAvoidanceType) - 1, 0, 3));
    }
    p.queryFilterType = 0;
    p.userData = nullptr;
}

// The inverse of writePose, which adds the same offset. Both treat an offset that isn't finite as
// 0; if they differed, the agent would seem to have been moved by code.
Vec3 NavMeshAgent::agentPosition() const {
    const float offset = std::isfinite(baseOffset) ? baseOffset : 0;
    return transform().position() - Vec3{0, offset, 0};
}

// ---------------------------------------------------------------- the frame

float NavMeshAgent::brakingSpeed(float top) {
    // Returns the top speed for the coming crowd step, and also decides arrival. Being stopped
    // only holds the speed at 0: the path stays, so the agent goes on when the flag is cleared.
    if (isStopped) return 0;
    // After a new corridor is set, the crowd's corners still describe the old route until its next
    // update. Measuring them could mark the new path as arrived at once.
    if (!rt_.hasPath || rt_.cornersStale) return top;
    // Arrival is kept until a new path or a reset, so an agent nudged away by its neighbours
    // doesn't set off again.
    if (rt_.arrived) return 0;
    const dtCrowdAgent* ag = rt_.agent;
    if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        return top;  // the end is beyond the corners the crowd looks at
    // Adds up the distance along the corners instead of the straight line, so a goal just behind a
    // wall doesn't cause early braking.
    float left = 0;
    Vec3 from = toVec(ag->npos);
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vec3 c = toVec(&ag->cornerVerts[i * 3]);
        left += Vec3::distance(from, c);
        from = c;
    }
    // Even with a stopping distance of 0 a small arrival distance remains, since the agent would
    // rarely hit the exact point.
    const float stop = std::max(checked(stoppingDistance, 0, 10000, 0), kArrivalDistance);
    if (left <= stop) {
        rt_.arrived = true;
        return 0;
    }
    const float accel = checked(acceleration, 0, 10000, 8);
    if (!autoBraking || accel <= 0) return top;
    // The speed from which the acceleration, as braking, stops the agent at `stop`.
    return std::min(top, std::sqrt(2 * accel * (left - stop)));
}

// Runs before the crowd update. A move made by code is taken in first, because it can replan the
// path that braking and link entry then look at.
void NavMeshAgent::beforeCrowd(float /*dt*/) {
    dtCrowd* crowd = rt_.world->crowd();
    dtCrowdAgent* ag = rt_.agent;
    if (!ag || !ag->active) return;
    // The version differs from the one writePose stored only if something else changed the
    // transform. On a link the position is set by advanceLink, so outside moves are ignored there.
    if (updatePosition && !rt_.onLink && transform().version() != rt_.writtenVersion) {
        const Vec3 p = agentPosition();
        // A new version may come from a rotation alone, so the distance is tested too. Without
        // that, turning the object would teleport the agent and replan its path.
        if (Vec3::distance(p, toVec(ag->npos)) > kFollowDistance) follow(p);
        rt_.writtenVersion = transform().version();  // settled by the read above
    }
    dtCrowdAgentParams p;
    // On a link the crowd gets a top speed of 0, and brakingSpeed isn't asked, so arrival can't be
    // set halfway across.
    fillParams(p, rt_.onLink ? 0 : brakingSpeed(settingsSpeed()));
    crowd->updateAgentParameters(rt_.index, &p);
    // Comes after the parameter update because tryEnterLink reads the radius from the crowd
    // agent's own copy.
    if (!rt_.onLink && rt_.hasPath && ag->state == DT_CROWDAGENT_STATE_WALKING) tryEnterLink();
}

// Runs after the crowd update: it moves an agent on a link, follows link changes made by the
// crowd, and writes the pose last so that it includes all of this.
void NavMeshAgent::afterCrowd(float dt) {
    dtCrowdAgent* ag = rt_.agent;
    if (!ag || !ag->active) return;
    rt_.cornersStale = false;
    if (rt_.onLink && !rt_.linkByCrowd) {
        advanceLink(dt);
    } else if (!rt_.onLink && ag->state == DT_CROWDAGENT_STATE_OFFMESH) {
        // Detour stepped onto a link before we saw it (rare): it crosses the link itself.
        rt_.onLink = true;
        rt_.linkByCrowd = true;
        // The crowd clears its corners as it steps onto a link, so the polygon has to come from
        // the corner remembered in an earlier frame. It may be 0, and then the end points aren't
        // updated.
        rt_.linkRef = rt_.lastLinkCorner;
        const dtOffMeshConnection* con =
            rt_.linkRef ? rt_.world->mesh()->getOffMeshConnectionByRef(rt_.linkRef) : nullptr;
        if (con) {
            rt_.linkStart = toVec(&con->pos[0]);
            rt_.linkEnd = toVec(&con->pos[3]);
            const Vec3 p = toVec(ag->npos);
            // A connection stores its ends in a fixed order, but can be entered from either one.
            // The end nearer to the agent now is taken as the start.
            if (Vec3::distance(p, rt_.linkEnd) < Vec3::distance(p, rt_.linkStart))
                std::swap(rt_.linkStart, rt_.linkEnd);
        }
    } else if (rt_.linkByCrowd && ag->state == DT_CROWDAGENT_STATE_WALKING) {
        // The crowd puts the agent back to walking when its own crossing is over, which is the
        // only sign of the end in this case.
        rt_.onLink = false;
        rt_.linkByCrowd = false;
    }
    // Remembers the link at the end of the visible corners for the branch above, which needs it
    // once the corners are gone.
    if (ag->ncorners > 0 &&
        (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_OFFMESH_CONNECTION))
        rt_.lastLinkCorner = ag->cornerPolys[ag->ncorners - 1];
    // Compares squares to save a root. The actual, adjusted and desired velocities are all
    // cleared, so that velocity() and desiredVelocity() both read exactly zero at rest.
    if ((rt_.arrived || isStopped) && !rt_.onLink && dtVlenSqr(ag->vel) < kRestSpeed * kRestSpeed) {
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
    }
    writePose(dt);
}

void NavMeshAgent::writePose(float dt) {
    if (rt_.index < 0) return;
    const dtCrowdAgent* ag = rt_.agent;
    Transform& tf = transform();
    if (updatePosition) {
        const float offset = std::isfinite(baseOffset) ? baseOffset : 0;
        tf.setPosition(toVec(ag->npos) + Vec3{0, offset, 0});
    }
    // Callers outside the frame pass a dt of 0 to write the position without turning the agent.
    if (updateRotation && dt > 0) {
        Vec3 v = toVec(ag->vel);
        // Only the horizontal direction counts, so the agent stays upright on slopes and links.
        v.y = 0;
        // At very low speed the direction is mostly noise, and looking along it would make a
        // standing agent twitch.
        if (v.length() > kMinTurnSpeed) {
            // The turn is a rate times the time step: 120 with a dt of 0.02 allows 2.4 in this
            // call.
            const float turn = checked(angularSpeed, 0, 1e6f, 120) * dt;
            tf.setRotation(Quat::rotateTowards(tf.rotation(), Quat::lookRotation(v), turn));
        }
    }
    // Reading the pose settles it, so that the next change by code shows as a new version.
    (void)tf.position();
    // Marks this pose as the agent's own. Without it beforeCrowd would treat each written pose as
    // a move by code.
    rt_.writtenVersion = tf.version();
}

// Gives up the crowd slot and clears everything tied to it. The index and the agent pointer must
// be reset together, since some methods test one and some the other. The world pointer and the
// last destination are kept.
void NavMeshAgent::leftCrowd() {
    if (rt_.index >= 0 && rt_.world && rt_.world->crowd())
        rt_.world->crowd()->removeAgent(rt_.index);
    rt_.index = -1;
    rt_.agent = nullptr;
    rt_.hasPath = false;
    rt_.arrived = false;
    rt_.cornersStale = false;
    rt_.onLink = false;
    rt_.linkByCrowd = false;
    rt_.linkAtStart = false;
    rt_.status = NavPathStatus::Complete;
}

// ---------------------------------------------------------------- off-mesh links

void NavMeshAgent::tryEnterLink() {
    if (!rt_.world->hasLinks_) return;  // no corridor can hold one
    dtCrowdAgent* ag = rt_.agent;
    const dtNavMesh* nav = rt_.world->mesh();
    // Cheap test first: is there a link in the next polygons of the corridor at all?
    const dtPolyRef* path = ag->corridor.getPath();
    const int n = std::min(ag->corridor.getPathCount(), kLinkLookahead);
    bool ahead = false;
    for (int i = 0; i < n && !ahead; ++i) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        // This call doesn't check the reference, so the corridor may only hold polygons of the
        // mesh in use.
        nav->getTileAndPolyByRefUnsafe(path[i], &tile, &poly);
        ahead = poly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
    }
    if (!ahead) return;
    // The corners the crowd is about to see; step on before it would (its trigger is
    // 2.25 radii), so that the crossing is ours to pace and to hold.
    float verts[DT_CROWDAGENT_MAX_CORNERS * 3];
    unsigned char flags[DT_CROWDAGENT_MAX_CORNERS];
    dtPolyRef polys[DT_CROWDAGENT_MAX_CORNERS];
    const int nc = ag->corridor.findCorners(verts, flags, polys, DT_CROWDAGENT_MAX_CORNERS,
                                            rt_.world->query(), &rt_.world->filter());
    // findCorners ends its list at the first off-mesh connection, so only the last corner can be a
    // link.
    if (nc == 0 || !(flags[nc - 1] & DT_STRAIGHTPATH_OFFMESH_CONNECTION)) return;
    const float r = std::max(ag->params.radius, 0.1f) * kLinkTriggerRadii;
    // Measured in the ground plane, so a height difference between the agent and the link's start
    // doesn't delay the entry.
    if (dtVdist2DSqr(ag->npos, &verts[(nc - 1) * 3]) > r * r) return;
    dtPolyRef refs[2];
    float s[3], e[3];
    // Also moves the corridor on past the link. From here on its first polygon and position belong
    // to the far side, which remainingDistance and setDestination rely on.
    if (!ag->corridor.moveOverOffmeshConnection(polys[nc - 1], refs, s, e, rt_.world->query()))
        return;
    ag->state = DT_CROWDAGENT_STATE_OFFMESH;  // the crowd leaves the agent to us meanwhile
    // The old corners and neighbours belong to the near side and mustn't steer the agent any more.
    ag->ncorners = 0;
    ag->nneis = 0;
    rt_.onLink = true;
    rt_.linkByCrowd = false;
    rt_.linkAtStart = false;
    // The first reference is the polygon before the link and the second the link itself, which is
    // what the connection lookup needs.
    rt_.linkRef = refs[1];
    rt_.linkStart = toVec(s);
    rt_.linkEnd = toVec(e);
}

void NavMeshAgent::advanceLink(float dt) {
    dtCrowdAgent* ag = rt_.agent;
    const float v = settingsSpeed();
    // The distance for this frame is a budget shared by both legs. At speed 4 and a dt of 0.5 it
    // is 2 m: if the start is 0.5 m away, 1.5 m are left for the crossing.
    float step = isStopped ? 0 : v * dt;
    Vec3 p = toVec(ag->npos);
    Vec3 heading;
    // First to the link's start, then (crossing on its own) to its end, at the agent's speed.
    if (!rt_.linkAtStart) {
        const Vec3 d = rt_.linkStart - p;
        const float len = d.length();
        // Also covers an agent exactly at the start, so the division in the other branch never
        // sees a length of 0.
        if (len <= step) {
            p = rt_.linkStart;
            step -= len;
            rt_.linkAtStart = true;
        } else {
            p += d * (step / len);
            step = 0;
        }
        heading = d;
    }
    // Without automatic crossing the agent waits at the start until completeOffMeshLink is called.
    if (rt_.linkAtStart && autoTraverseOffMeshLink && step > 0) {
        const Vec3 d = rt_.linkEnd - p;
        const float len = d.length();
        heading = d;
        if (len <= step) {
            toArr(rt_.linkEnd, ag->npos);
            const Vec3 vel = heading.normalized() * v;
            // The agent leaves the link with its travel velocity, so the crowd carries on from
            // full pace instead of from rest.
            toArr(vel, ag->vel);
            finishLink();
            return;
        }
        p += d * (step / len);
    }
    toArr(p, ag->npos);
    // An agent waiting at the start or stopped reports no velocity, although it is still on the
    // link.
    const bool moving = !isStopped && (!rt_.linkAtStart || autoTraverseOffMeshLink);
    const Vec3 vel = moving ? heading.normalized() * v : Vec3{};
    toArr(vel, ag->vel);
    toArr(vel, ag->nvel);
    toArr(vel, ag->dvel);
}

// Sets the end position itself because completeOffMeshLink can call it from anywhere along the
// link. The walking state hands the agent back to the crowd.
void NavMeshAgent::finishLink() {
    dtCrowdAgent* ag = rt_.agent;
    toArr(rt_.linkEnd, ag->npos);
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    rt_.onLink = false;
    rt_.linkAtStart = false;
}

void NavMeshAgent::completeOffMeshLink() {
    // A crossing run by the crowd can't be cut short here, since the crowd would go on moving the
    // agent along its own animation.
    if (!rt_.onLink || rt_.linkByCrowd || rt_.index < 0) return;
    finishLink();
    // Updates the transform at once, so the caller sees the agent at the far end without waiting
    // for the next frame.
    writePose(0);
}

OffMeshLinkData NavMeshAgent::currentOffMeshLinkData() const {
    OffMeshLinkData d;
    if (!rt_.onLink) return d;
    d.valid = true;
    d.startPos = rt_.linkStart;
    d.endPos = rt_.linkEnd;
    // The end points are valid even when the link can't be looked up; the link field then keeps
    // its default.
    if (rt_.world && rt_.world->mesh() && rt_.linkRef)
        if (const dtOffMeshConnection* c =
                rt_.world->mesh()->getOffMeshConnectionByRef(rt_.linkRef))
            d.link = rt_.world->linkOf(c->userId);
    return d;
}

// ---------------------------------------------------------------- paths

bool NavMeshAgent::isOnNavMesh() const {
    // An agent has a slot only while its world and crowd exist.
    if (!rt_.agent) return false;
    // A slot alone isn't enough: the crowd marks an agent it can't place on the mesh as invalid.
    return rt_.agent->state != DT_CROWDAGENT_STATE_INVALID;
}

// Installs a finished plan as if the crowd had made it. The polygons are read from the world's
// scratch buffer, so the caller must have filled it with at least one polygon, and nothing may
// plan in between.
void NavMeshAgent::applyCorridor(int count, const Vec3& end, NavPathStatus status) {
    dtCrowdAgent* ag = rt_.agent;
    const uint32_t* polys = rt_.world->scratchPolys_.data();
    float e[3];
    toArr(end, e);
    ag->corridor.setCorridor(e, polys, count);
    // The cached walls nearby are dropped so that they are collected again for the new corridor.
    ag->boundary.reset();
    ag->targetRef = polys[count - 1];
    dtVcopy(ag->targetPos, e);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    // A valid target keeps the crowd from queuing a path request of its own.
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    ag->partial = status == NavPathStatus::Partial;
    rt_.hasPath = true;
    rt_.arrived = false;
    rt_.cornersStale = true;
    rt_.status = status;
}

bool NavMeshAgent::setDestination(const Vec3& target) {
    if (!finite(target)) {
        log().warning("navigation: agent '{0}' was sent to a point that is not finite",
                      gameObject().path());
        return false;
    }
    if (!isOnNavMesh()) return false;
    const dtCrowdAgent* ag = rt_.agent;
    // Makes it cheap to set the same goal every frame. A partial path doesn't qualify, so
    // repeating the call tries again to find a full one.
    if (rt_.hasPath && rt_.status == NavPathStatus::Complete &&
        ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
        Vec3::distance(target, rt_.destination) < kSameGoalDistance)
        return true;
    int count = 0;
    Vec3 end;
    // Plans from the corridor's start and not from the transform. On a link entered by
    // tryEnterLink that is already the far side, so the new path continues after the crossing.
    const NavPathStatus status = rt_.world->plan(ag->corridor.getFirstPoly(),
                                                 toVec(ag->corridor.getPos()), target, count, end);
    if (status == NavPathStatus::Invalid) {
        resetPath();
        // Must follow resetPath, which sets the status to Complete.
        rt_.status = NavPathStatus::Invalid;
        return false;
    }
    rt_.destination = target;
    applyCorridor(count, end, status);
    return true;
}

bool NavMeshAgent::setPath(const NavMeshPath& path) {
    if (!isOnNavMesh()) return false;
    // Polygon references only have meaning in the mesh they came from, so a path planned on
    // another mesh is refused and the current path dropped.
    if (path.status() == NavPathStatus::Invalid || path.polys_.empty() ||
        path.meshId_ != rt_.world->meshId()) {
        resetPath();
        rt_.status = NavPathStatus::Invalid;
        return false;
    }
    const dtCrowdAgent* ag = rt_.agent;
    // Finds the agent's polygon in the path so that the part already behind it is cut off: in a
    // path A, B, C, D an agent in C keeps C, D.
    const auto at = std::find(path.polys_.begin(), path.polys_.end(), ag->corridor.getFirstPoly());
    if (at == path.polys_.end()) {
        // The path does not pass where the agent stands: plan to its end instead.
        const bool ok = setDestination(path.end_);
        // Reaching the end of a partial path may well succeed completely, but that end still isn't
        // the goal the path was made for.
        if (ok && path.status() == NavPathStatus::Partial) rt_.status = NavPathStatus::Partial;
        return ok;
    }
    std::vector<uint32_t>& scratch = rt_.world->scratchPolys_;
    scratch.assign(at, path.polys_.end());
    const int count = std::min(int(scratch.size()), NavWorld::kMaxPathPolys);
    rt_.destination = path.corners().empty() ? path.end_ : path.corners().back();
    applyCorridor(count, path.end_, path.status());
    return true;
}

void NavMeshAgent::resetPath() {
    // Without a crowd slot only the flags are cleared, so the call is valid at any time.
    if (rt_.index >= 0 && rt_.world && rt_.world->crowd())
        rt_.world->crowd()->resetMoveTarget(rt_.index);
    rt_.hasPath = false;
    rt_.arrived = false;
    rt_.cornersStale = false;
    rt_.status = NavPathStatus::Complete;
}

bool NavMeshAgent::calculatePath(const Vec3& target, NavMeshPath& path) const {
    // Clears the caller's path so that an earlier result isn't mistaken for the answer.
    if (!rt_.world) {
        path.clear();
        return false;
    }
    return rt_.world->calculatePath(nextPosition() - Vec3{0, baseOffset, 0}, target, path);
}

// Puts the agent on another polygon and drops its path, link and cached surroundings. It needs a
// crowd slot and a valid polygon reference; both callers look these up first.
void NavMeshAgent::teleport(uint32_t ref, const Vec3& onMesh) {
    dtCrowd* crowd = rt_.world->crowd();
    crowd->resetMoveTarget(rt_.index);
    dtCrowdAgent* ag = rt_.agent;
    float p[3];
    toArr(onMesh, p);
    // Shrinks the corridor to the one polygon below the agent, since the old one no longer starts
    // where the agent stands.
    ag->corridor.reset(ref, p);
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0;
    ag->targetReplanTime = 0;
    ag->nneis = 0;
    ag->ncorners = 0;
    ag->desiredSpeed = 0;
    dtVcopy(ag->npos, p);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->disp, 0, 0, 0);
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    rt_.onLink = false;
    rt_.linkByCrowd = false;
    rt_.linkAtStart = false;
    rt_.hasPath = false;
    rt_.arrived = false;
    rt_.cornersStale = false;
    rt_.status = NavPathStatus::Complete;
}

void NavMeshAgent::follow(const Vec3& position) {
    Vec3 onMesh;
    const uint32_t ref = rt_.world->nearest(position, NavWorld::kOnMeshExtents, onMesh);
    if (!ref) return;  // off the mesh: the agent stays, and its next pose puts it back
    // Read before teleport, which clears the flag.
    const bool hadPath = rt_.hasPath;
    const Vec3 goal = rt_.destination;
    teleport(ref, onMesh);
    // The path flag is off by now, so setDestination can't take its shortcut for an unchanged goal
    // and plans from the new place.
    if (hadPath) setDestination(goal);
}

bool NavMeshAgent::warp(const Vec3& position) {
    if (!finite(position)) {
        log().warning("navigation: agent '{0}' was warped to a point that is not finite",
                      gameObject().path());
        return false;
    }
    if (!rt_.world || !rt_.world->crowd()) return false;
    Vec3 onMesh;
    const uint32_t ref = rt_.world->nearest(position, NavWorld::kOnMeshExtents, onMesh);
    if (!ref) return false;
    // An agent without a slot, for example one enabled away from the mesh, gets its transform
    // moved onto the mesh before the world is asked to place it.
    if (rt_.index < 0) {
        const float offset = std::isfinite(baseOffset) ? baseOffset : 0;
        transform().setPosition(onMesh + Vec3{0, offset, 0});
        return rt_.world->place(*this);
    }
    teleport(ref, onMesh);
    // Writes the pose now and stores its version, so the next beforeCrowd doesn't take the warp
    // for a move by code. Unlike follow, a warp doesn't restore the path.
    writePose(0);
    return true;
}

// ---------------------------------------------------------------- state

bool NavMeshAgent::hasPath() const {
    // The flag alone isn't enough, because the crowd can drop or fail a target on its own.
    if (!rt_.hasPath || rt_.index < 0) return false;
    const unsigned char s = rt_.agent->targetState;
    return s != DT_CROWDAGENT_TARGET_NONE && s != DT_CROWDAGENT_TARGET_FAILED;
}

bool NavMeshAgent::pathPending() const {
    if (rt_.index < 0) return false;
    const unsigned char s = rt_.agent->targetState;
    // applyCorridor makes a target valid straight away, so these states appear only when the crowd
    // replans by itself.
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath()) return 0;
    const dtCrowdAgent* ag = rt_.agent;
    Vec3 from = toVec(ag->npos);
    float extra = 0;
    // The corridor already starts behind the link, so the crossing is added by hand: 1 m to the
    // start, a link of 3 m and 10 m beyond it make 14 m.
    if (rt_.onLink) {
        extra = rt_.linkAtStart ? Vec3::distance(from, rt_.linkEnd)
                                : Vec3::distance(from, rt_.linkStart) +
                                      Vec3::distance(rt_.linkStart, rt_.linkEnd);
        from = rt_.linkEnd;
    }
    return extra + rt_.world->pathLength(from, toVec(ag->targetPos), ag->corridor.getPath(),
                                         ag->corridor.getPathCount());
}

Vec3 NavMeshAgent::destination() const {
    // With a path this is the end point on the mesh, which can differ from the point asked for;
    // without one it is the last point asked for.
    if (!hasPath()) return rt_.destination;
    return toVec(rt_.agent->targetPos);
}

Vec3 NavMeshAgent::velocity() const {
    if (rt_.index < 0) return {};
    return toVec(rt_.agent->vel);
}

Vec3 NavMeshAgent::desiredVelocity() const {
    if (rt_.index < 0) return {};
    // This is the velocity after the crowd's avoidance has adjusted it, not the raw wish to follow
    // the path.
    return toVec(rt_.agent->nvel);
}

Vec3 NavMeshAgent::nextPosition() const {
    if (rt_.index < 0) return transform().position();
    const float offset = std::isfinite(baseOffset) ? baseOffset : 0;
    // Comes from the crowd and not the transform, so it keeps moving even when updatePosition is
    // off.
    return toVec(rt_.agent->npos) + Vec3{0, offset, 0};
}

Vec3 NavMeshAgent::steeringTarget() const {
    if (rt_.index < 0) return transform().position();
    if (rt_.onLink) return rt_.linkAtStart ? rt_.linkEnd : rt_.linkStart;
    const dtCrowdAgent* ag = rt_.agent;
    // With no corners the agent's own position is returned, which gives the caller a direction of
    // zero length. Unlike nextPosition, it doesn't include the base offset.
    return ag->ncorners > 0 ? toVec(ag->cornerVerts) : toVec(ag->npos);
}

}  // namespace engine
