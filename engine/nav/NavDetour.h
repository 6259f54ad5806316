// Owning handles for Recast and Detour objects and the ids the module gives Detour data;
// private to engine/nav (other modules include only the public headers).
#pragma once

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <memory>

#include "engine/core/math/Vec.h"
#include "engine/nav/NavArea.h"

namespace engine::navdetail {

/// Polygon flags: the query filter includes walkable polygons only.
inline constexpr unsigned short kPolyFlagWalk = 0x01;
/// Recast area codes used during the bake; Detour polygons get the NavArea values.
inline constexpr unsigned char kRecastWalkable = RC_WALKABLE_AREA;
inline constexpr unsigned char kRecastJump = RC_WALKABLE_AREA - 1;

inline unsigned char recastArea(NavArea a) {
    switch (a) {
        case NavArea::Walkable:
            return kRecastWalkable;
        case NavArea::Jump:
            return kRecastJump;
        case NavArea::NotWalkable:
            break;
    }
    return RC_NULL_AREA;
}
inline unsigned char detourArea(unsigned char recast) {
    return recast == kRecastJump ? static_cast<unsigned char>(NavArea::Jump)
                                 : static_cast<unsigned char>(NavArea::Walkable);
}

struct NavMeshFree {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct NavQueryFree {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
struct CrowdFree {
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshFree>;
using NavQueryPtr = std::unique_ptr<dtNavMeshQuery, NavQueryFree>;
using CrowdPtr = std::unique_ptr<dtCrowd, CrowdFree>;

inline Vec3 toVec(const float* p) {
    return {p[0], p[1], p[2]};
}
inline void toArr(const Vec3& v, float* p) {
    p[0] = v.x;
    p[1] = v.y;
    p[2] = v.z;
}

}  // namespace engine::navdetail
