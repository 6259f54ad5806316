// NavWorld: path planning and position queries.
#include <cfloat>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/nav/NavDetour.h"
#include "engine/nav/NavWorld.h"

namespace engine {

using namespace navdetail;

namespace {

// One NaN or infinite component is enough to refuse the point.
bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

bool NavWorld::finiteOrLog(const Vec3& p, const char* what) const {
    if (finite(p)) return true;
    engine_.log().warning("navigation: {0} is not a finite point; ignored", what);
    return false;
}

// Looks in the box p ± extents and returns 0 when there is no query, no polygon in reach or a
// failed search. On 0 onMesh is left as it was, so callers test the result before they use the
// point.
uint32_t NavWorld::nearest(const Vec3& p, const Vec3& extents, Vec3& onMesh) const {
    const dtNavMeshQuery* q = query();
    if (!q) return 0;
    float c[3], e[3], pt[3];
    toArr(p, c);
    toArr(extents, e);
    dtPolyRef ref = 0;
    if (dtStatusFailed(q->findNearestPoly(c, e, &filter(), &ref, pt)) || !ref) return 0;
    onMesh = toVec(pt);
    return ref;
}

// Leaves the corridor in scratchPolys_, where only the first count entries count; the next plan()
// or raycast() overwrites it. With startRef 0 it returns before start is read, so a failed
// nearest() may be passed straight on.
NavPathStatus NavWorld::plan(uint32_t startRef, const Vec3& start, const Vec3& goal, int& count,
                             Vec3& end) const {
    count = 0;
    const dtNavMeshQuery* q = query();
    if (!q || !startRef) return NavPathStatus::Invalid;
    NavPathStatus status = NavPathStatus::Complete;
    Vec3 goalOnMesh;
    dtPolyRef endRef = nearest(goal, kOnMeshExtents, goalOnMesh);
    // A goal found only in the wider box is Partial even if the corridor reaches endRef, since the
    // path then ends beside the goal asked for.
    if (!endRef) {
        endRef = nearest(goal, kDestinationExtents, goalOnMesh);
        status = NavPathStatus::Partial;
    }
    if (!endRef) return NavPathStatus::Invalid;
    scratchPolys_.resize(kMaxPathPolys);
    float s[3], e[3];
    toArr(start, s);
    toArr(goalOnMesh, e);
    const dtStatus st =
        q->findPath(startRef, endRef, s, e, &filter(), scratchPolys_.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(st) || count <= 0) {
        count = 0;
        return NavPathStatus::Invalid;
    }
    end = goalOnMesh;
    // findPath also succeeds when the goal cannot be reached and gives the corridor to the polygon
    // it found nearest to it; the last entry tells the two apart.
    if (scratchPolys_[size_t(count) - 1] != endRef) {
        // Cut off (or out of search nodes): end at the nearest point of the last polygon.
        status = NavPathStatus::Partial;
        float c[3];
        if (dtStatusSucceed(q->closestPointOnPoly(scratchPolys_[size_t(count) - 1], e, c, nullptr)))
            end = toVec(c);
    }
    return status;
}

// start and end are read after out is cleared, so neither may refer to an element of out. On
// failure out stays empty.
void NavWorld::straighten(const Vec3& start, const Vec3& end, const uint32_t* polys, int count,
                          std::vector<Vec3>& out) const {
    out.clear();
    const dtNavMeshQuery* q = query();
    if (!q || count <= 0) return;
    scratchCorners_.resize(size_t(kMaxPathCorners) * 3);
    float s[3], e[3];
    toArr(start, s);
    toArr(end, e);
    int n = 0;
    if (dtStatusFailed(q->findStraightPath(s, e, polys, count, scratchCorners_.data(), nullptr,
                                           nullptr, &n, kMaxPathCorners)))
        return;
    for (int i = 0; i < n; ++i)
        out.push_back(toVec(&scratchCorners_[size_t(i) * 3]));
}

float NavWorld::pathLength(const Vec3& start, const Vec3& end, const uint32_t* polys,
                           int count) const {
    straighten(start, end, polys, count, scratchPoints_);
    float sum = 0;
    for (size_t i = 1; i < scratchPoints_.size(); ++i)
        sum += Vec3::distance(scratchPoints_[i - 1], scratchPoints_[i]);
    return sum;
}

bool NavWorld::calculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) const {
    path.clear();
    if (!finiteOrLog(from, "path start") || !finiteOrLog(to, "path end")) return false;
    Vec3 start;
    const dtPolyRef startRef = nearest(from, kOnMeshExtents, start);
    int count = 0;
    Vec3 end;
    const NavPathStatus status = plan(startRef, start, to, count, end);
    if (status == NavPathStatus::Invalid) return false;
    // Copied out of the scratch buffer, which later queries reuse. The mesh id goes along because
    // polygon references mean nothing on another mesh.
    path.polys_.assign(scratchPolys_.begin(), scratchPolys_.begin() + count);
    path.end_ = end;
    path.meshId_ = meshId_;
    path.status_ = status;
    straighten(start, end, path.polys_.data(), count, path.corners_);
    return true;
}

std::optional<NavHit> NavWorld::samplePosition(const Vec3& point, float maxDistance) const {
    if (!finiteOrLog(point, "sample point")) return std::nullopt;
    if (!(maxDistance > 0)) return std::nullopt;
    const float d = std::min(maxDistance, 1e4f);
    Vec3 onMesh;
    // The search box reaches further at its corners than d, hence the distance test below: with d
    // = 1, a mesh point offset by (0.9, 0, 0.9) fits the box but is 1.27 m away and is refused.
    if (!nearest(point, {d, d, d}, onMesh)) return std::nullopt;
    const float dist = Vec3::distance(point, onMesh);
    if (dist > d) return std::nullopt;
    return NavHit{onMesh, Vec3::up(), dist};
}

// An empty result means the way is clear, or that an input was not finite. A start off the mesh
// counts as blocked on the spot, at distance 0.
std::optional<NavHit> NavWorld::raycast(const Vec3& from, const Vec3& to) const {
    if (!finiteOrLog(from, "ray start") || !finiteOrLog(to, "ray end")) return std::nullopt;
    const dtNavMeshQuery* q = query();
    Vec3 start;
    const dtPolyRef ref = nearest(from, kOnMeshExtents, start);
    if (!q || !ref) return NavHit{from, Vec3::up(), 0};
    float s[3], e[3], n[3] = {0, 0, 0}, t = 0;
    toArr(start, s);
    toArr(to, e);
    int count = 0;
    scratchPolys_.resize(kMaxPathPolys);
    if (dtStatusFailed(
            q->raycast(ref, s, e, &filter(), &t, n, scratchPolys_.data(), &count, kMaxPathPolys)))
        return NavHit{start, Vec3::up(), 0};
    if (t == FLT_MAX) return std::nullopt;  // reached `to`
    // Detour walks the ray in plan view, so the interpolated height may lie off the surface; the
    // height of the last polygon crossed replaces it where there is one.
    Vec3 hit = Vec3::lerpUnclamped(start, to, t);
    if (count > 0) {
        float p[3], h = 0;
        toArr(hit, p);
        if (dtStatusSucceed(q->getPolyHeight(scratchPolys_[size_t(count) - 1], p, &h))) hit.y = h;
    }
    return NavHit{hit, Vec3{n[0], 0, n[2]}.normalized(), Vec3::distance(start, hit)};
}

std::optional<NavHit> NavWorld::findClosestEdge(const Vec3& point, float maxDistance) const {
    if (!finiteOrLog(point, "edge query point")) return std::nullopt;
    const dtNavMeshQuery* q = query();
    Vec3 start;
    const dtPolyRef ref = nearest(point, kOnMeshExtents, start);
    if (!q || !ref || !(maxDistance > 0)) return std::nullopt;
    float c[3], pos[3], n[3], dist = 0;
    toArr(start, c);
    // With no wall in range Detour gives back the search radius as the distance, so only a
    // strictly smaller value is a real edge.
    if (dtStatusFailed(q->findDistanceToWall(ref, c, maxDistance, &filter(), &dist, pos, n)) ||
        !(dist < maxDistance))
        return std::nullopt;
    return NavHit{toVec(pos), toVec(n), dist};
}

}  // namespace engine
