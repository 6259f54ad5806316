// NavWorld: what the module settles for the crowd before Detour's step.
#include <algorithm>
#include <cmath>

#include "engine/nav/NavDetour.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWorld.h"

namespace engine {

namespace {

/// Detour's own tests are repeated here on the same floats; the slack only makes ours err
/// towards keeping avoidance (another compiler may fuse the products differently).
constexpr float kReachSlack = 1.001f;   // times the squared query range
constexpr float kFacingSlack = 1e-3f;   // m^2, of a wall's doubled triangle area
constexpr float kReachMargin = 0.001f;  // m, added to the widest range of the sweep
/// Thinner agents keep Detour's sampling: their slow-down scale divides by the radius, and
/// the sampling is what turns a non-finite desired velocity into rest.
constexpr float kMinPlainRadius = 0.05f;  // m

/// Every component +0: the sampling's zero velocity, to the bit.
bool plusZero(const float* v) {
    for (int i = 0; i < 3; ++i)
        if (v[i] != 0 || std::signbit(v[i])) return false;
    return true;
}

}  // namespace

NavWorld::PlainSteering NavWorld::skipEmptyAvoidance() {
    dtCrowd& crowd = *this->crowd();
    dtNavMeshQuery* navQuery = query();
    PlainSteering plain;
    reach_.clear();
    float widest = 0;
    bool any = false;
    for (const NavMeshAgent* a : agents_) {
        if (a->rt_.index < 0) continue;
        dtCrowdAgent* ag = a->rt_.agent;
        if (!ag->active) continue;
        // Every active agent is a neighbour to the others, whatever its own state.
        const float range = ag->params.collisionQueryRange;
        widest = std::max(widest, range);
        reach_.push_back({ag->npos[0], ag->npos[2], range * range * kReachSlack, ag, false});
        if (ag->state != DT_CROWDAGENT_STATE_WALKING ||
            !(ag->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) ||
            ag->params.radius < kMinPlainRadius)
            continue;
        // Held at rest on a path (stopped, arrived): Detour steers it at zero speed, and its
        // sampling round a zero velocity at zero top speed gives zero whatever is near.
        if (ag->params.maxSpeed == 0 && ag->targetState != DT_CROWDAGENT_TARGET_NONE &&
            ag->targetState != DT_CROWDAGENT_TARGET_VELOCITY) {
            ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
            ++plain.resting;
            continue;
        }
        // Idle (no path) with a zero desired velocity: Detour's step leaves that as it is,
        // and its sampling pattern, laid out along the desired velocity, collapses onto the
        // zero velocity, which the sampling keeps (or the zero it starts from). Without
        // avoidance the step copies the desired velocity: the same zero.
        if (ag->targetState == DT_CROWDAGENT_TARGET_NONE && plusZero(ag->dvel)) {
            ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
            ++plain.idle;
            continue;
        }
        // Detour's step refreshes the walls round an agent once it has gone a quarter of its
        // range, or when they are invalid. They never are here: a loaded mesh's polygons stay
        // as they are for the crowd's life (so a walking agent's polygon is valid too), and
        // walls never gathered lie infinitely far. Doing it here leaves the step nothing to
        // do, and the walls are the ones its avoidance would see.
        if (dtVdist2DSqr(ag->npos, ag->boundary.getCenter()) > dtSqr(range * 0.25f))
            ag->boundary.update(ag->corridor.getFirstPoly(), ag->npos, range, navQuery,
                                crowd.getFilter(ag->params.queryFilterType));
        // Avoidance takes only the walls the agent is in front of.
        bool wall = false;
        for (int k = 0; k < ag->boundary.getSegmentCount() && !wall; ++k) {
            const float* s = ag->boundary.getSegment(k);
            wall = dtTriArea2D(ag->npos, s, s + 3) >= -kFacingSlack;
        }
        reach_.back().open = !wall;
        any = any || !wall;
    }
    if (!any) return plain;
    // Detour finds neighbours among the agents within the query range in plan view (and
    // then drops those too far above or below): an agent with none of them in reach has
    // none. Sorted by x, each open agent looks along the row only as far as its reach.
    std::sort(reach_.begin(), reach_.end(),
              [](const Reach& a, const Reach& b) { return a.x < b.x; });
    const float window = widest + kReachMargin;
    const auto near = [](const Reach& a, const Reach& b) {
        const float dx = a.x - b.x, dz = a.z - b.z;
        return dx * dx + dz * dz <= a.reach2;
    };
    const size_t n = reach_.size();
    for (size_t i = 0; i < n; ++i) {
        const Reach& a = reach_[i];
        if (!a.open) continue;
        bool crowded = false;
        for (size_t j = i + 1; j < n && !crowded && reach_[j].x - a.x <= window; ++j)
            crowded = near(a, reach_[j]);
        for (size_t j = i; j-- > 0 && !crowded && a.x - reach_[j].x <= window;)
            crowded = near(a, reach_[j]);
        if (crowded) continue;
        // Nothing to avoid: the desired velocity as it is, as with avoidance off. The flag
        // returns with the agent's settings before the next step.
        a.agent->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
        ++plain.unobstructed;
    }
    return plain;
}

int NavWorld::skipEmptyShortcuts() {
    int skipped = 0;
    for (const NavMeshAgent* a : agents_) {
        if (a->rt_.index < 0) continue;
        dtCrowdAgent* ag = a->rt_.agent;
        // In its target's polygon, with nothing left to plan: Detour's step keeps the
        // corridor at that one polygon up to the shortcut test (no replan, and its topology
        // pass leaves corridors under three polygons alone). The test casts a ray from the
        // polygon and merges the polygons it crossed in front of the corridor's first,
        // which is that polygon, so the merge keeps the corridor as it is.
        if (!ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING ||
            ag->targetState != DT_CROWDAGENT_TARGET_VALID ||
            !(ag->params.updateFlags & DT_CROWD_OPTIMIZE_VIS) || ag->corridor.getPathCount() != 1 ||
            ag->corridor.getLastPoly() != ag->targetRef)
            continue;
        ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OPTIMIZE_VIS);
        ++skipped;
    }
    return skipped;
}

}  // namespace engine
