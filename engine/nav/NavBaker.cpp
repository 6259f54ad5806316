/*
 * Bakes a triangle soup into Detour tile blobs by cutting the scene into a grid of square tiles
 * and running the Recast stages on each one separately. bake() cleans the settings and triangles,
 * sorts triangles into per-tile buckets and fills one Shared, which the workers then only read.
 * Each worker claims tile indices from an atomic counter, calls buildTile() and writes to that
 * tile's own result slot. After the join the calling thread logs the kept messages, sums the
 * timings and gathers non-empty tiles in index order, so the thread count does not change the
 * output. The hashes give callers a key for the same inputs and settings.
 */
#include "engine/nav/NavBaker.h"

#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/nav/Fnv.h"
#include "engine/nav/NavDetour.h"

namespace engine {

using namespace navdetail;

namespace {

/// A scene wider than this many tiles along a side is refused (its ids would not fit).
constexpr int kMaxTilesPerSide = 128;
/// Below this many tiles a bake runs on the calling thread only.
constexpr size_t kTilesPerThread = 4;

// ---------------------------------------------------------------- Recast context

/// Times Recast's stages with the steady clock and keeps its warnings for the caller's
/// thread to log (the engine log is not thread-safe).
class TimedContext : public rcContext {
public:
    TimedContext() : rcContext(true) {}
    // Totals are kept in nanoseconds, so 2,500,000 reads as 2.5 ms.
    double ms(rcTimerLabel label) const { return double(total_[label]) * 1e-6; }
    std::vector<std::string> messages;

protected:
    void doResetTimers() override { total_.fill(0); }
    // One start time is kept per label, so a label must be stopped before it is started again;
    // different labels may nest. Stopping adds to the total, which lets one context gather time
    // over all the tiles its thread builds.
    void doStartTimer(const rcTimerLabel label) override { start_[label] = now(); }
    void doStopTimer(const rcTimerLabel label) override { total_[label] += now() - start_[label]; }
    // Recast expects microseconds here, hence the division of nanoseconds by 1000.
    int doGetAccumulatedTime(const rcTimerLabel label) const override {
        return int(total_[label] / 1000);
    }
    // Runs on whichever thread is building the tile, so it only stores the text; bake() logs it
    // after the join. Progress messages are dropped, and a negative length becomes an empty
    // string.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category != RC_LOG_PROGRESS) messages.emplace_back(msg, size_t(std::max(len, 0)));
    }

private:
    static int64_t now() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    std::array<int64_t, RC_MAX_TIMERS> start_{};
    std::array<int64_t, RC_MAX_TIMERS> total_{};
};

// Recast objects come from rcAlloc functions and must go back through the matching rcFree
// function, not delete. Holding them in unique_ptr with these deleters lets buildTile() return
// early at any stage without leaking.
struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// ---------------------------------------------------------------- one tile

/// What every tile of one bake shares.
struct Shared {
    // Holds the settings common to all tiles; its bounds stay unset here, as buildTile() fills
    // them in its own copy.
    rcConfig cfg{};
    float origin[3]{};
    // Highest vertex plus the agent height, so there is headroom over the topmost surface. It is
    // the upper bound of every tile.
    float top = 0;  ///< highest vertex, m
    float tileWidth = 0;
    int tilesX = 0, tilesZ = 0;
    std::vector<float> verts;               ///< xyz
    std::vector<int> tris;                  ///< three per triangle
    std::vector<unsigned char> areas;       ///< Recast area per triangle
    // Indexed by tz * tilesX + tx. A triangle appears in each tile its bounds touch once widened
    // by the border, so neighbouring buckets can share it.
    std::vector<std::vector<int>> buckets;  ///< triangle indices per tile
    // Off-mesh links in Detour's layout.
    std::vector<float> linkVerts, linkRadii;
    // Flags of 0 mark a closed link: Detour's standard query filter passes a polygon only if it
    // shares a flag bit with the filter.
    std::vector<unsigned short> linkFlags;
    std::vector<unsigned char> linkAreas, linkDirs;
    std::vector<unsigned int> linkIds;
    float agentHeight = 0, agentRadius = 0, agentClimb = 0;
};

// Empty data means the tile has nothing to store, and bake() skips it. The two counts differ
// because links take polygon ids in Detour but are not ground to walk on.
struct TileResult {
    std::vector<unsigned char> data;
    int walkablePolys = 0;
    int detourPolys = 0;  ///< walkable polygons and stored links
};

// Runs the Recast stages for one tile and packs the result for Detour. Any return before the end
// leaves the data empty, so a failing tile is left out while the rest of the bake goes on. It
// reads `s` from several threads at once and must not change it; `ctx` belongs to the calling
// thread alone.
TileResult buildTile(const Shared& s, int tx, int tz, TimedContext& ctx) {
    TileResult out;
    const std::vector<int>& bucket = s.buckets[size_t(tz) * size_t(s.tilesX) + size_t(tx)];
    if (bucket.empty()) return out;

    // A private copy, because the bounds below differ per tile while `s` is shared. They reach one
    // border beyond the tile on each side, so erosion and regions near the edge see the
    // neighbouring geometry and adjacent tiles meet. With default settings a tile is 38.4 m wide
    // and the border 1.5 m, giving 41.4 m, or 138 cells of 0.3 m.
    rcConfig cfg = s.cfg;
    const float border = float(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = s.origin[0] + float(tx) * s.tileWidth - border;
    cfg.bmin[1] = s.origin[1];
    cfg.bmin[2] = s.origin[2] + float(tz) * s.tileWidth - border;
    cfg.bmax[0] = s.origin[0] + float(tx + 1) * s.tileWidth + border;
    cfg.bmax[1] = s.top;
    cfg.bmax[2] = s.origin[2] + float(tz + 1) * s.tileWidth + border;

    // Recast wants the triangles in one contiguous array, so the bucket's are copied out: triangle
    // 7 takes entries 21 to 23 of the shared list. The vertices are passed whole, so the indices
    // need no remapping.
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    tris.reserve(bucket.size() * 3);
    areas.reserve(bucket.size());
    for (int t : bucket) {
        tris.insert(tris.end(), s.tris.begin() + t * 3, s.tris.begin() + t * 3 + 3);
        areas.push_back(s.areas[size_t(t)]);
    }

    std::unique_ptr<rcHeightfield, HeightfieldFree> hf(rcAllocHeightfield());
    if (!hf ||
        !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return out;
    if (!rcRasterizeTriangles(&ctx, s.verts.data(), int(s.verts.size() / 3), tris.data(),
                              areas.data(), int(areas.size()), *hf, cfg.walkableClimb))
        return out;
    // The order matters. The first filter makes low obstacles such as kerbs walkable again when
    // they are within climbing reach, and would undo the ledge filter if run after it. The last
    // one removes spans without room for the agent to stand.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return out;
    // The compact field has taken over what is needed, so the voxels are released early; several
    // threads may each be holding a tile's worth.
    hf.reset();
    // Erosion pulls the walkable area back from walls by the agent radius and must come before the
    // distance field, which the region step in turn reads. The border size passed to that step
    // keeps border cells out of the tile's own polygons.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return out;
    if (!rcBuildDistanceField(&ctx, *chf)) return out;
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return out;

    std::unique_ptr<rcContourSet, ContourFree> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return out;
    // No contours is an ordinary outcome, for instance a tile holding only walls, so it returns
    // without a message.
    if (cset->nconts == 0) return out;
    std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return out;
    std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh))
        return out;
    // Released only now because the detail mesh samples its heights from the compact field.
    chf.reset();
    cset.reset();
    if (pmesh->npolys == 0) return out;
    // Detour indexes a tile's vertices with 16 bits and refuses 0xffff or more. Checking here
    // gives a message naming the tile, where dtCreateNavMeshData would only return false.
    if (pmesh->nverts >= 0xffff) {
        ctx.messages.push_back("tile " + std::to_string(tx) + "," + std::to_string(tz) +
                               " has too many vertices; left out");
        return out;
    }
    // Recast leaves the polygon flags at 0, which query filters reject, so each polygon needs the
    // walk flag before Detour copies it. Areas are changed in place to the numbering used on the
    // Detour side.
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->areas[i] = detourArea(pmesh->areas[i]);
        pmesh->flags[i] = kPolyFlagWalk;
    }

    // Recast leaves this label free for callers. The scoped timer stops on every return below, so
    // a failed tile is timed too.
    rcScopedTimer timer(&ctx, RC_TIMER_TEMP);
    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // Every tile is offered all links; Detour stores a link only in the tile where it starts, so
    // none is stored twice. Without links the fields stay null with a count of 0.
    if (!s.linkIds.empty()) {
        p.offMeshConVerts = s.linkVerts.data();
        p.offMeshConRad = s.linkRadii.data();
        p.offMeshConFlags = s.linkFlags.data();
        p.offMeshConAreas = s.linkAreas.data();
        p.offMeshConDir = s.linkDirs.data();
        p.offMeshConUserID = s.linkIds.data();
        p.offMeshConCount = int(s.linkIds.size());
    }
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    p.tileX = tx;
    p.tileY = tz;
    p.tileLayer = 0;
    // These bounds come from the polygon mesh, not `cfg`, because Recast has already taken the
    // border off them. The vertices are stored relative to this corner, so using the widened
    // bounds would shift the tile by the border.
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return out;
    // Detour allocated the blob, so it is copied into the vector and handed back through dtFree.
    // The header read next lies at the start of the copy, and its polygon count includes the links
    // stored in this tile.
    out.data.assign(data, data + size);
    dtFree(data);
    const auto* header = reinterpret_cast<const dtMeshHeader*>(out.data.data());
    out.walkablePolys = pmesh->npolys;
    out.detourPolys = header->polyCount;
    return out;
}

// Smallest number of bits that can tell `n` values apart: 1 gives 0, 4 gives 2 and 5 gives 3.
// bake() turns it back into a power of two with a shift.
int bitsFor(int n) {
    int bits = 0;
    while ((1 << bits) < n)
        ++bits;
    return bits;
}

}  // namespace

// ---------------------------------------------------------------- input

void NavBakeInput::addTriangles(std::span<const Vec3> verts, std::span<const int> tris,
                                NavArea area, const Mat4* toWorld) {
    // Indices in `tris` count from this mesh's first vertex, so they are moved past the vertices
    // already held. With 8 vertices present, triangle 0, 1, 2 is stored as 8, 9, 10.
    const int base = int(vertices.size());
    for (const Vec3& v : verts)
        vertices.push_back(toWorld ? toWorld->transformPoint(v) : v);
    const int n = int(verts.size());
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const int a = tris[t], b = tris[t + 1], c = tris[t + 2];
        // Checked against this mesh's own vertex count before the base is added; afterwards a
        // wrong index could land on another mesh's vertex and go unnoticed.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        indices.insert(indices.end(), {base + a, base + b, base + c});
        areas.push_back(area);
    }
}

// Depends on order: the same triangles added in another order give another hash. Links are added
// field by field because hashing the whole struct could take in padding bytes, whose values are
// not fixed.
uint64_t NavBakeInput::hash() const {
    Fnv f;
    for (const Vec3& v : vertices)
        f.add(v);
    f.bytes(indices.data(), indices.size() * sizeof(int));
    f.bytes(areas.data(), areas.size() * sizeof(NavArea));
    for (const NavLinkInput& l : links) {
        f.add(l.start);
        f.add(l.end);
        f.add(l.radius);
        f.add(l.bidirectional);
        f.add(l.area);
        f.add(l.userId);
    }
    return f.h;
}

// ---------------------------------------------------------------- settings

NavBakeSettings NavBaker::sanitized(const NavBakeSettings& in, bool& changed) {
    const NavBakeSettings d;
    NavBakeSettings s = in;
    changed = false;
    // NaN and infinity fail as well as values out of range. `loOpen` shuts out the lower bound
    // itself: an agent height of 0 is replaced, while a radius of 0 is kept.
    auto check = [&](float& v, const float& def, float lo, float hi, bool loOpen) {
        const bool ok = std::isfinite(v) && (loOpen ? v > lo : v >= lo) && v <= hi;
        if (!ok) {
            v = def;
            changed = true;
        }
    };
    check(s.cellSize, d.cellSize, 0.01f, 10, false);
    check(s.cellHeight, d.cellHeight, 0.01f, 10, false);
    check(s.agentRadius, d.agentRadius, 0, 50, false);
    check(s.agentHeight, d.agentHeight, 0, 100, true);
    check(s.agentMaxClimb, d.agentMaxClimb, 0, 100, false);
    // Stopping short of 90 degrees keeps the cosine used in bake() above zero, so a vertical wall,
    // whose normal has no upward part, cannot count as walkable.
    check(s.agentMaxSlope, d.agentMaxSlope, 0, 89.9f, false);
    check(s.regionMinSize, d.regionMinSize, 0, 1000, false);
    check(s.regionMergeSize, d.regionMergeSize, 0, 1000, false);
    check(s.edgeMaxLength, d.edgeMaxLength, 0, 1000, false);
    check(s.edgeMaxError, d.edgeMaxError, 0.1f, 100, false);
    check(s.detailSampleDistance, d.detailSampleDistance, 0, 1000, false);
    check(s.detailSampleMaxError, d.detailSampleMaxError, 0, 1000, false);
    if (s.tileSize < 16 || s.tileSize > 1024) {
        s.tileSize = d.tileSize;
        changed = true;
    }
    return s;
}

// The thread count is left out because it does not affect the mesh, so a cached bake can be reused
// whatever its value. A new setting that does affect the mesh must be added here, or bakes made
// with different values would share a key.
uint64_t NavBaker::hash(const NavBakeSettings& s) {
    Fnv f;
    for (float v : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb,
                    s.agentMaxSlope, s.regionMinSize, s.regionMergeSize, s.edgeMaxLength,
                    s.edgeMaxError, s.detailSampleDistance, s.detailSampleMaxError})
        f.add(v);
    f.add(s.tileSize);
    return f.h;
}

// ---------------------------------------------------------------- bake

NavMeshData NavBaker::bake(const NavBakeInput& input, const NavBakeSettings& requested, Log& log,
                           NavBakeTimings* timings) {
    const auto started = std::chrono::steady_clock::now();
    NavMeshData out;
    NavBakeTimings times;
    // Every exit goes through this, so the total time is reported for empty and refused bakes too.
    // It moves `out` away, so it must be the last thing done.
    auto finish = [&]() {
        times.totalMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
                .count();
        if (timings) *timings = times;
        return std::move(out);
    };

    bool changed = false;
    const NavBakeSettings st = sanitized(requested, changed);
    if (changed) log.warning("navigation: bake settings out of range were reset to defaults");

    Shared s;
    // Triangles: finite ones only, each marked walkable by its slope (either winding).
    const float minUp = std::cos(st.agentMaxSlope * 3.14159265f / 180.0f);
    size_t dropped = 0;
    // Maps input vertices to the compact list, -1 meaning not copied yet. Only vertices of
    // accepted triangles are copied, so stray or non-finite ones cannot stretch the bounds and
    // with them the tile grid. If the first triangle uses 7, 2, 5 they become 0, 1, 2, and a later
    // 5, 2, 9 becomes 2, 1, 3.
    std::vector<int> vertexMap(input.vertices.size(), -1);
    for (size_t t = 0; t < input.areas.size() && t * 3 + 2 < input.indices.size(); ++t) {
        const int* idx = &input.indices[t * 3];
        bool bad = false;
        Vec3 p[3];
        for (int k = 0; k < 3; ++k) {
            if (idx[k] < 0 || size_t(idx[k]) >= input.vertices.size()) {
                bad = true;
                break;
            }
            p[k] = input.vertices[size_t(idx[k])];
            bad = bad || !std::isfinite(p[k].x) || !std::isfinite(p[k].y) || !std::isfinite(p[k].z);
        }
        if (bad) {
            ++dropped;
            continue;
        }
        // A second loop, run once all three corners have passed, so a rejected triangle leaves no
        // vertices behind.
        for (int k = 0; k < 3; ++k) {
            int& m = vertexMap[size_t(idx[k])];
            if (m < 0) {
                m = int(s.verts.size() / 3);
                s.verts.insert(s.verts.end(), {p[k].x, p[k].y, p[k].z});
            }
            s.tris.push_back(m);
        }
        // The upward share of the normal is the cosine of the slope, and its absolute value makes
        // winding irrelevant. At the default 45 degrees the limit is about 0.707: a 30 degree ramp
        // gives 0.866 and passes, a 60 degree one gives 0.5 and does not. Triangles that fail are
        // kept with the null area, as they still block the agent. Zero-area triangles fail without
        // a division by zero.
        const Vec3 n = Vec3::cross(p[1] - p[0], p[2] - p[0]);
        const float len = n.length();
        unsigned char area = RC_NULL_AREA;
        if (len > 0 && std::fabs(n.y) / len >= minUp) area = recastArea(input.areas[t]);
        s.areas.push_back(area);
    }
    if (dropped) log.warning("navigation: {0} triangles with bad vertices left out", dropped);
    const bool anyWalkable =
        std::any_of(s.areas.begin(), s.areas.end(), [](unsigned char a) { return a != 0; });
    // Also covers input with no accepted triangles, for which rcCalcBounds below would read a
    // first vertex that is not there.
    if (!anyWalkable) return finish();

    float bmin[3], bmax[3];
    rcCalcBounds(s.verts.data(), int(s.verts.size() / 3), bmin, bmax);
    s.tileWidth = float(st.tileSize) * st.cellSize;
    // Rounded up so the last tile covers the remainder: 80 m at 38.4 m a tile gives 3. At least
    // one tile is kept for geometry with no extent along an axis.
    s.tilesX = std::max(1, int(std::ceil((bmax[0] - bmin[0]) / s.tileWidth)));
    s.tilesZ = std::max(1, int(std::ceil((bmax[2] - bmin[2]) / s.tileWidth)));
    if (s.tilesX > kMaxTilesPerSide || s.tilesZ > kMaxTilesPerSide) {
        log.error("navigation: the scene spans {0} x {1} tiles (at most {2} a side); not baked",
                  s.tilesX, s.tilesZ, kMaxTilesPerSide);
        return finish();
    }
    rcVcopy(s.origin, bmin);
    s.top = bmax[1] + st.agentHeight;  // headroom above the highest surface

    // Metres become voxels, rounded to the cautious side: clearance and radius up, climb down. The
    // defaults give a height of 9, a climb of 2 and a radius of 2, hence a border of 5 and a grid
    // of 138 cells a side. Region sizes are squared because Recast takes cell counts: 8 becomes 64
    // and 20 becomes 400.
    rcConfig& cfg = s.cfg;
    cfg.cs = st.cellSize;
    cfg.ch = st.cellHeight;
    cfg.walkableSlopeAngle = st.agentMaxSlope;
    cfg.walkableHeight = int(std::ceil(st.agentHeight / st.cellHeight));
    cfg.walkableClimb = int(std::floor(st.agentMaxClimb / st.cellHeight));
    cfg.walkableRadius = int(std::ceil(st.agentRadius / st.cellSize));
    cfg.maxEdgeLen = int(st.edgeMaxLength / st.cellSize);
    cfg.maxSimplificationError = st.edgeMaxError;
    cfg.minRegionArea = int(st.regionMinSize * st.regionMinSize);
    cfg.mergeRegionArea = int(st.regionMergeSize * st.regionMergeSize);
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.tileSize = st.tileSize;
    cfg.borderSize = cfg.walkableRadius + 3;  // room for erosion and the region filter
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist =
        st.detailSampleDistance < 0.9f ? 0 : st.cellSize * st.detailSampleDistance;
    cfg.detailSampleMaxError = st.cellHeight * st.detailSampleMaxError;
    s.agentHeight = st.agentHeight;
    s.agentRadius = st.agentRadius;
    s.agentClimb = st.agentMaxClimb;

    // Triangles into the tiles they may touch, border included.
    s.buckets.resize(size_t(s.tilesX) * size_t(s.tilesZ));
    // Must match the border in buildTile(), or a tile could miss triangles its widened bounds
    // reach. With 38.4 m tiles and a 1.5 m border, a triangle from 37 to 38 m along X widens to
    // 35.5 to 39.5 m and goes into tiles 0 and 1. Cells off the grid are clamped to the edge
    // tiles.
    const float border = float(cfg.borderSize) * cfg.cs;
    for (size_t t = 0; t < s.areas.size(); ++t) {
        float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
        for (int k = 0; k < 3; ++k) {
            const float* v = &s.verts[size_t(s.tris[t * 3 + size_t(k)]) * 3];
            lo[0] = std::min(lo[0], v[0]);
            hi[0] = std::max(hi[0], v[0]);
            lo[1] = std::min(lo[1], v[2]);
            hi[1] = std::max(hi[1], v[2]);
        }
        auto cell = [&](float v, float o, int n) {
            return std::clamp(int(std::floor((v - o) / s.tileWidth)), 0, n - 1);
        };
        const int x0 = cell(lo[0] - border, bmin[0], s.tilesX);
        const int x1 = cell(hi[0] + border, bmin[0], s.tilesX);
        const int z0 = cell(lo[1] - border, bmin[2], s.tilesZ);
        const int z1 = cell(hi[1] + border, bmin[2], s.tilesZ);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                s.buckets[size_t(z) * size_t(s.tilesX) + size_t(x)].push_back(int(t));
    }

    for (const NavLinkInput& l : input.links) {
        s.linkVerts.insert(s.linkVerts.end(),
                           {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z});
        s.linkRadii.push_back(l.radius);
        // A closed link is still baked, but with no flags, so it keeps its polygon and user id
        // while filters pass it by.
        const bool open = l.area != NavArea::NotWalkable;
        s.linkFlags.push_back(open ? kPolyFlagWalk : 0);
        s.linkAreas.push_back(static_cast<unsigned char>(l.area));
        s.linkDirs.push_back(l.bidirectional ? DT_OFFMESH_CON_BIDIR : 0);
        s.linkIds.push_back(l.userId);
    }

    // Tiles, on worker threads when there are enough of them.
    const size_t tileCount = s.buckets.size();
    // Sized before any thread starts, with one slot per tile, so workers write to separate
    // elements and need no lock.
    std::vector<TileResult> results(tileCount);
    // The system may report 0 cores, which counts as 1. The thread count is then held to
    // kMaxThreads and to one per four tiles: 7 tiles run on the calling thread alone, 9 use at
    // most two, and 100 may use all eight.
    const unsigned hw = st.threads ? st.threads : std::max(1u, std::thread::hardware_concurrency());
    const unsigned threads = unsigned(std::min<size_t>(
        {size_t(kMaxThreads), size_t(hw), std::max<size_t>(1, tileCount / kTilesPerThread)}));
    std::vector<TimedContext> contexts(threads);
    std::atomic<size_t> next{0};
    // Tiles differ widely in cost, so each worker takes the next unclaimed index when it is free
    // instead of a fixed share. The index unpacks to match the buckets: with 3 tiles along X,
    // index 5 is tile (2, 1).
    auto work = [&](TimedContext& ctx) {
        for (size_t i = next++; i < tileCount; i = next++)
            results[i] = buildTile(s, int(i % size_t(s.tilesX)), int(i / size_t(s.tilesX)), ctx);
    };
    if (threads == 1) {
        work(contexts[0]);
    } else {
        // The calling thread works as well, so one thread fewer is started. std::ref hands over
        // the context itself where std::thread would make a copy. The join must come before the
        // results and contexts are read, and before the locals the workers refer to go away.
        std::vector<std::thread> pool;
        for (unsigned i = 1; i < threads; ++i)
            pool.emplace_back(work, std::ref(contexts[i]));
        work(contexts[0]);
        for (std::thread& t : pool)
            t.join();
    }
    for (TimedContext& ctx : contexts) {
        for (const std::string& m : ctx.messages) {
            // The detail mesh drops a degenerate triangle of its height samples on rough
            // ground; the polygons agents walk are whole, so that is no fault of the scene.
            if (m.rfind("delaunayHull: Removing dangling face", 0) == 0)
                log.info("navigation bake: {0}", m);
            else
                log.warning("navigation bake: {0}", m);
        }
        // Stage times are summed over threads, so together they can exceed the wall-clock total.
        times.rasterizeMs += ctx.ms(RC_TIMER_RASTERIZE_TRIANGLES) +
                             ctx.ms(RC_TIMER_FILTER_LOW_OBSTACLES) +
                             ctx.ms(RC_TIMER_FILTER_BORDER) + ctx.ms(RC_TIMER_FILTER_WALKABLE);
        times.regionsMs += ctx.ms(RC_TIMER_BUILD_COMPACTHEIGHTFIELD) + ctx.ms(RC_TIMER_ERODE_AREA) +
                           ctx.ms(RC_TIMER_BUILD_DISTANCEFIELD) + ctx.ms(RC_TIMER_BUILD_REGIONS);
        times.contoursMs += ctx.ms(RC_TIMER_BUILD_CONTOURS);
        times.polyMeshMs += ctx.ms(RC_TIMER_BUILD_POLYMESH);
        times.detailMs += ctx.ms(RC_TIMER_BUILD_POLYMESHDETAIL);
        times.detourMs += ctx.ms(RC_TIMER_TEMP);
    }

    int maxPolys = 1;
    for (TileResult& r : results) {
        if (r.data.empty()) continue;
        // The id space must also hold links, so the limit uses Detour's count, while the reported
        // total counts walkable polygons only.
        maxPolys = std::max(maxPolys, r.detourPolys);
        out.polygonCount += r.walkablePolys;
        out.tiles.push_back(std::move(r.data));
    }
    if (out.tiles.empty()) return finish();
    // Counts all grid tiles, including empty ones left out of the output. A grid of 25 tiles needs
    // 5 bits and 300 polygons need 9, giving limits of 32 and 512 and using 14 of the 22 bits. The
    // largest grid, 128 by 128, takes 14 bits and leaves room for 256 polygons a tile.
    const int tileBits = bitsFor(int(tileCount));
    const int polyBits = bitsFor(maxPolys);
    if (tileBits + polyBits > kMaxTileAndPolyBits) {
        log.error("navigation: {0} tiles of up to {1} polygons do not fit 32-bit ids; not baked",
                  tileCount, maxPolys);
        // Tiles and the polygon count are already filled in, so they are cleared to return a
        // properly empty mesh.
        out = NavMeshData{};
        return finish();
    }
    out.origin = {bmin[0], bmin[1], bmin[2]};
    out.tileWidth = s.tileWidth;
    out.maxTiles = 1 << tileBits;
    out.maxPolysPerTile = 1 << polyBits;
    return finish();
}

}  // namespace engine
