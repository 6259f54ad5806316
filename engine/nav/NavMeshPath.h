// A path over the navigation mesh: its corner points, whether it reaches its goal, and the
// polygons an agent follows when the path is handed to it (NavMeshAgent::setPath).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math/Vec.h"

namespace engine {

/// Complete: reaches the goal. Partial: ends at the reachable point nearest to it (the goal
/// is cut off, or lies off the mesh). Invalid: no path (start or goal not near the mesh).
enum class NavPathStatus { Complete, Partial, Invalid };

class NavMeshPath {
public:
    /// Start, every turn, and the end, in world space; empty when invalid.
    const std::vector<Vec3>& corners() const { return corners_; }
    NavPathStatus status() const { return status_; }
    /// Length along the corners, m.
    float length() const;
    void clear();

private:
    friend class NavWorld;
    friend class NavMeshAgent;
    std::vector<Vec3> corners_;
    std::vector<uint32_t> polys_;  ///< Detour polygon ids, start to end
    Vec3 end_;                     ///< the point on the last polygon the path ends at
    uint64_t meshId_ = 0;          ///< the bake the ids belong to
    NavPathStatus status_ = NavPathStatus::Invalid;
};

}  // namespace engine
