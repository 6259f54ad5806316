// What Detour's corridor shortcut test does to a corridor of one polygon: NavWorld leaves the
// test out for agents in their target's polygon, which holds only if it never changes such a
// corridor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/nav/NavBaker.h"
#include "engine/nav/NavDetour.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {
namespace {

using namespace navdetail;

struct Lcg {
    uint32_t state;
    float next(float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(state >> 8) / float(1u << 24);
    }
};

/// A 40 m floor with a row of boxes and a few posts, baked and loaded as NavWorld does.
struct BakedField {
    NavMeshPtr mesh{dtAllocNavMesh()};
    NavQueryPtr query{dtAllocNavMeshQuery()};
    dtQueryFilter filter;

    BakedField() {
        NavMeshSource src;
        src.addQuad({}, 40, 40);
        for (int i = 0; i < 8; ++i)
            src.addBox({-16.0f + float(i) * 4.5f, 1, float(i % 3) * 5 - 5}, {2, 2, 1 + float(i)});
        NavBakeInput in;
        in.addTriangles(src.vertices, src.indices, NavArea::Walkable);
        Log log;
        log.setEcho(false);
        const NavMeshData data = NavBaker::bake(in, NavBakeSettings{}, log);
        dtNavMeshParams params{};
        toArr(data.origin, params.orig);
        params.tileWidth = params.tileHeight = data.tileWidth;
        params.maxTiles = data.maxTiles;
        params.maxPolys = data.maxPolysPerTile;
        EXPECT_TRUE(dtStatusSucceed(mesh->init(&params)));
        for (const std::vector<unsigned char>& tile : data.tiles) {
            auto* copy = static_cast<unsigned char*>(dtAlloc(int(tile.size()), DT_ALLOC_PERM));
            std::memcpy(copy, tile.data(), tile.size());
            EXPECT_TRUE(dtStatusSucceed(
                mesh->addTile(copy, int(tile.size()), DT_TILE_FREE_DATA, 0, nullptr)));
        }
        EXPECT_TRUE(dtStatusSucceed(query->init(mesh.get(), 2048)));
        filter.setIncludeFlags(kPolyFlagWalk);
    }

    /// The mesh point nearest a random point of the floor.
    dtPolyRef pick(Lcg& rnd, float* at) const {
        const float p[3] = {rnd.next(-19, 19), 0, rnd.next(-19, 19)};
        const float extents[3] = {2, 2, 2};
        dtPolyRef ref = 0;
        query->findNearestPoly(p, extents, &filter, &ref, at);
        return ref;
    }
};

TEST(NavShortcutTest, OnePolygonCorridorKeepsItsPolygonAndPositionWhateverTheRay) {
    BakedField f;
    dtPathCorridor corridor;
    ASSERT_TRUE(corridor.init(256));
    Lcg rnd{99};
    int tried = 0, shortened = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        float start[3], goal[3];
        const dtPolyRef ref = f.pick(rnd, start);
        const dtPolyRef goalRef = f.pick(rnd, goal);
        if (!ref || !goalRef) continue;
        ++tried;
        // Rays of every length and heading: towards a next corner near or far, inside or out.
        const float next[3] = {start[0] + rnd.next(-20, 20), start[1],
                               start[2] + rnd.next(-20, 20)};
        const float range = rnd.next(1.2f, 30);
        corridor.reset(ref, start);
        corridor.optimizePathVisibility(next, range, f.query.get(), &f.filter);
        EXPECT_EQ(corridor.getPathCount(), 1);
        EXPECT_EQ(corridor.getFirstPoly(), ref);
        EXPECT_EQ(std::memcmp(corridor.getPos(), start, sizeof start), 0);

        // A corridor that strays by a third point, the same test towards its end: it does
        // cut the stray stretch off where the end is in sight, so the test above could see a
        // change.
        float by[3];
        const dtPolyRef byRef = f.pick(rnd, by);
        dtPolyRef path[512];
        int n = 0, m = 0;
        f.query->findPath(ref, byRef, start, by, &f.filter, path, &n, 256);
        if (n == 0) continue;
        f.query->findPath(byRef, goalRef, by, goal, &f.filter, path + n - 1, &m, 256);
        n = std::min(n - 1 + m, 256);
        if (n < 3) continue;
        corridor.setCorridor(goal, path, n);
        corridor.optimizePathVisibility(goal, 30, f.query.get(), &f.filter);
        shortened += corridor.getPathCount() != n;
    }
    EXPECT_GT(tried, 250);
    EXPECT_GT(shortened, 10);
}

}  // namespace
}  // namespace engine
