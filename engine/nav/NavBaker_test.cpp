/*
 * Runs the nav mesh baker on small generated scenes and checks the input it takes, the settings it
 * corrects and the tiles it returns. Scenes are built with NavMeshSource, passed to NavBakeInput
 * as triangles with an area, and then baked or hashed. The tests compare settings and inputs by
 * hash, so the hash test underpins the one on bad settings. Where a bake should complain, the
 * fixture's log is searched for a few words of the message.
 */
#include "engine/nav/NavBaker.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {
namespace {

/// A floor with boxes standing on it, as bake input.
NavBakeInput floorWithBoxes(float size, int boxes) {
    NavMeshSource src;
    src.addQuad({}, size, size);
    // Boxes stand in a row 4 apart, starting at -0.4 of the size: a floor of 100 with 10 boxes has
    // them from x = -40 to x = -4.
    for (int i = 0; i < boxes; ++i)
        src.addBox({-size * 0.4f + float(i) * 4, 1, 0}, {2, 2, 2});
    NavBakeInput in;
    in.addTriangles(src.vertices, src.indices, NavArea::Walkable);
    return in;
}

// GoogleTest builds a new fixture for each test, so a log search can't match a line left by
// another test.
struct NavBakerTest : ::testing::Test {
    Log log;
    void SetUp() override { log.setEcho(false); }
};

TEST_F(NavBakerTest, AddTrianglesMovesToWorldAndDropsBadIndices) {
    NavBakeInput in;
    const Vec3 v[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    const int tris[] = {0, 1, 2, 0, 1, 7, 2, 1};  // a good one, one out of range, a stub
    const Mat4 up = Mat4::translation({0, 5, 0});
    in.addTriangles(v, tris, NavArea::Jump, &up);
    // An assertion that ends the test, because the next lines index the arrays and would read past
    // the end if no triangle had been kept.
    ASSERT_EQ(in.triangleCount(), 1u);
    EXPECT_EQ(in.areas[0], NavArea::Jump);
    EXPECT_FLOAT_EQ(in.vertices[1].y, 5);
}

// Each variant differs from the first scene in one thing only, so a failure names the part of the
// input that the hash leaves out.
TEST_F(NavBakerTest, HashFollowsTheInput) {
    const NavBakeInput a = floorWithBoxes(20, 2);
    NavBakeInput b = floorWithBoxes(20, 2);
    EXPECT_EQ(a.hash(), b.hash());
    b.vertices[0].x += 0.001f;
    EXPECT_NE(a.hash(), b.hash());
    NavBakeInput c = floorWithBoxes(20, 2);
    c.areas[0] = NavArea::NotWalkable;
    EXPECT_NE(a.hash(), c.hash());
    NavBakeInput d = floorWithBoxes(20, 2);
    d.links.push_back({});
    EXPECT_NE(a.hash(), d.hash());
    NavBakeSettings s;
    const uint64_t h = NavBaker::hash(s);
    s.threads = 3;  // does not change the result, so not the key
    EXPECT_EQ(NavBaker::hash(s), h);
    s.agentRadius = 0.5f;
    EXPECT_NE(NavBaker::hash(s), h);
}

TEST_F(NavBakerTest, BadSettingsFallBackToDefaults) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*spoil)(NavBakeSettings&);
    };
    const Case cases[] = {
        {"NaN cell size", [](NavBakeSettings& s) { s.cellSize = NAN; }},
        {"zero cell height", [](NavBakeSettings& s) { s.cellHeight = 0; }},
        {"negative radius", [](NavBakeSettings& s) { s.agentRadius = -1; }},
        {"zero height", [](NavBakeSettings& s) { s.agentHeight = 0; }},
        {"vertical slope", [](NavBakeSettings& s) { s.agentMaxSlope = 90; }},
        {"tiny tiles", [](NavBakeSettings& s) { s.tileSize = 4; }},
        {"infinite edge", [](NavBakeSettings& s) { s.edgeMaxLength = INFINITY; }},
    };
    const NavBakeSettings defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavBakeSettings s;
        c.spoil(s);
        // The flag starts as the opposite of the expected result, here and for the defaults below,
        // so a call that never wrote it would fail.
        bool changed = false;
        const NavBakeSettings fixed = NavBaker::sanitized(s, changed);
        EXPECT_TRUE(changed);
        // One bad field is replaced while the others already hold defaults, so the whole result
        // must hash like the defaults. The hash ignores the thread count, so that field isn't
        // compared.
        EXPECT_EQ(NavBaker::hash(fixed), NavBaker::hash(defaults));
    }
    bool changed = true;
    NavBaker::sanitized(defaults, changed);
    EXPECT_FALSE(changed);
    // A bake with them still works, and says so.
    NavBakeSettings bad;
    bad.cellSize = -3;
    EXPECT_FALSE(NavBaker::bake(floorWithBoxes(20, 1), bad, log).empty());
    EXPECT_TRUE(log.contains("reset to defaults"));
}

TEST_F(NavBakerTest, NothingWalkableGivesAnEmptyMesh) {
    struct Case {
        const char* what;
        NavBakeInput in;
    };
    NavMeshSource wall;
    wall.addQuad({}, 10, 10);
    NavBakeInput blocking;
    blocking.addTriangles(wall.vertices, wall.indices, NavArea::NotWalkable);
    NavBakeInput steep;
    // A tilt of 50 degrees has to exceed the default slope limit for this case to mean anything;
    // raising that default could break it.
    const Mat4 tilt = Mat4::rotation(Quat::euler(50, 0, 0));
    steep.addTriangles(wall.vertices, wall.indices, NavArea::Walkable, &tilt);
    NavBakeInput nan;
    std::vector<Vec3> bad = wall.vertices;
    // The case relies on both triangles of the quad using vertex 0, so one NaN spoils the whole
    // floor.
    bad[0].y = NAN;
    nan.addTriangles(bad, wall.indices, NavArea::Walkable);
    NavBakeInput tiny;  // 1 m square: gone once the agent radius is taken off
    NavMeshSource small;
    small.addQuad({}, 1, 1);
    tiny.addTriangles(small.vertices, small.indices, NavArea::Walkable);
    const Case cases[] = {{"no input", {}},
                          {"blocking only", blocking},
                          {"too steep", steep},
                          {"one bad vertex in each triangle", nan},
                          {"too small", tiny}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NavMeshData d = NavBaker::bake(c.in, {}, log);
        EXPECT_TRUE(d.empty());
        EXPECT_EQ(d.polygonCount, 0);
    }
    // One log serves all the bakes in the loop, so this shows that at least one of them reported
    // it, not which.
    EXPECT_TRUE(log.contains("bad vertices"));
}

TEST_F(NavBakerTest, TilesAndIdsFitThirtyTwoBits) {
    NavBakeTimings t;
    const NavMeshData d = NavBaker::bake(floorWithBoxes(100, 10), {}, log, &t);
    ASSERT_FALSE(d.empty());
    EXPECT_GT(d.polygonCount, 10);
    // 100 m at 0.3 m cells, 128 cells a tile: 3 x 3 tiles.
    EXPECT_EQ(d.tiles.size(), 9u);
    // That is 38.4 m a tile, and 100 / 38.4 = 2.6 rounds up to the 3 tiles a side counted above.
    EXPECT_FLOAT_EQ(d.tileWidth, 128 * 0.3f);
    int bits = 0;
    // Counts the halvings down to 1, which is the base-2 logarithm for a power of two: 4096 gives
    // 12.
    for (int n = d.maxTiles * d.maxPolysPerTile; n > 1; n >>= 1)
        ++bits;
    EXPECT_LE(bits, NavBaker::kMaxTileAndPolyBits);
    EXPECT_GT(t.totalMs, 0);
    EXPECT_GT(t.regionsMs, 0);
}

TEST_F(NavBakerTest, ThreadCountDoesNotChangeTheResult) {
    // At the default tile width of 38.4 m, 120 m needs 4 tiles a side, which gives four threads
    // enough tiles to finish in varying order.
    const NavBakeInput in = floorWithBoxes(120, 12);
    NavBakeSettings one, many;
    one.threads = 1;
    many.threads = 4;
    const NavMeshData a = NavBaker::bake(in, one, log);
    const NavMeshData b = NavBaker::bake(in, many, log);
    // Must stop the test on a mismatch, since the loop indexes both lists by the size of the
    // first.
    ASSERT_EQ(a.tiles.size(), b.tiles.size());
    for (size_t i = 0; i < a.tiles.size(); ++i)
        EXPECT_EQ(a.tiles[i], b.tiles[i]) << "tile " << i;
}

TEST_F(NavBakerTest, HugeSceneIsRefusedWithALogLine) {
    // Only two small quads go in, so it is the extent of the scene that is refused, not its
    // triangle count.
    NavBakeInput in;
    NavMeshSource far;
    far.addQuad({0, 0, 0}, 10, 10);
    far.addQuad({6000, 0, 0}, 10, 10);  // 6 km apart: more tiles than ids allow
    in.addTriangles(far.vertices, far.indices, NavArea::Walkable);
    EXPECT_TRUE(NavBaker::bake(in, {}, log).empty());
    EXPECT_TRUE(log.contains("tiles"));
}

}  // namespace
}  // namespace engine
