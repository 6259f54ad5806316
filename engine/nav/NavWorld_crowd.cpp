// NavWorld: what the module settles for the crowd before Detour's step.
#include <algorithm>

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

}  // namespace

int NavWorld::skipEmptyAvoidance() {
    dtCrowd& crowd = *this->crowd();
    dtNavMeshQuery* navQuery = query();
    reach_.clear();
    crowded_.assign(size_t(crowd.getAgentCount()), 0);
    float widest = 0;
    for (const NavMeshAgent* a : agents_) {
        if (a->rt_.index < 0) continue;
        const dtCrowdAgent* ag = crowd.getAgent(a->rt_.index);
        if (!ag->active) continue;
        // Every active agent is a neighbour to the others, whatever its own state.
        reach_.push_back({ag->npos[0], ag->npos[2], ag->params.collisionQueryRange, a->rt_.index});
        widest = std::max(widest, ag->params.collisionQueryRange);
    }
    // Detour finds neighbours among the agents within the query range in plan view (and
    // then drops those too far above or below): an agent with none of them in reach has
    // none. Sweep the agents by x to find the pairs.
    std::sort(reach_.begin(), reach_.end(),
              [](const Reach& a, const Reach& b) { return a.x < b.x; });
    const float window = widest + kReachMargin;
    for (size_t i = 0; i < reach_.size(); ++i) {
        const Reach& a = reach_[i];
        for (size_t j = i + 1; j < reach_.size() && reach_[j].x - a.x <= window; ++j) {
            const Reach& b = reach_[j];
            const float dx = a.x - b.x, dz = a.z - b.z;
            const float d2 = dx * dx + dz * dz;
            if (d2 <= a.range * a.range * kReachSlack) crowded_[size_t(a.slot)] = 1;
            if (d2 <= b.range * b.range * kReachSlack) crowded_[size_t(b.slot)] = 1;
        }
    }

    int skipped = 0;
    for (const Reach& r : reach_) {
        if (crowded_[size_t(r.slot)]) continue;
        dtCrowdAgent* ag = crowd.getEditableAgent(r.slot);
        if (ag->state != DT_CROWDAGENT_STATE_WALKING ||
            !(ag->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE))
            continue;
        const dtQueryFilter* filter = crowd.getFilter(ag->params.queryFilterType);
        const dtPolyRef ref = ag->corridor.getFirstPoly();
        // An agent off its polygon is put back by Detour first, somewhere we cannot foresee.
        if (!navQuery->isValidPolyRef(ref, filter)) continue;
        // Detour's step refreshes the walls round an agent once it has gone a quarter of its
        // range (or they are invalid: never here, since a loaded mesh's polygons stay as they
        // are for the crowd's life, and a fresh boundary lies infinitely far). Doing it here
        // leaves the step nothing to do, and the walls are the ones its avoidance would see.
        const float range = ag->params.collisionQueryRange;
        const float refreshAt = range * 0.25f;
        if (dtVdist2DSqr(ag->npos, ag->boundary.getCenter()) > dtSqr(refreshAt))
            ag->boundary.update(ref, ag->npos, range, navQuery, filter);
        // Avoidance takes only the walls the agent is in front of.
        bool wall = false;
        for (int k = 0; k < ag->boundary.getSegmentCount() && !wall; ++k) {
            const float* s = ag->boundary.getSegment(k);
            wall = dtTriArea2D(ag->npos, s, s + 3) >= -kFacingSlack;
        }
        if (wall) continue;
        // Nothing to avoid: the desired velocity as it is, as with avoidance off. The flag
        // returns with the agent's settings before the next step.
        ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
        ++skipped;
    }
    return skipped;
}

}  // namespace engine
