/*
 * Checks that RayBoxes gives the same hits and, bit for bit, the same entry distances as the plain
 * slab function. expectSame does the comparing: it builds one RayBoxes per ray, then asks about
 * each box alone through enter and paired with its predecessor through enterBoth. The first test
 * feeds it hand-written corner cases with the axes rotated and mirrored, the second pseudo-random
 * boxes from a fixed seed. slab is the reference throughout, so a change to its rounding changes
 * what RayBoxes has to return.
 */
#include "engine/physics/RayBoxes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace engine {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Box {
    btVector3 lo, hi;
};

/// What `slab` answers for the ray and each box, against what RayBoxes answers for it alone
/// and together with the box before it: hit or miss, and the entry distance to the bit.
void expectSame(const btVector3& from, const btVector3& dir, const btVector3& grow,
                const std::vector<Box>& boxes, float maxT) {
    btVector3 inv;
    // A zero component takes BT_LARGE_FLOAT instead of an infinite inverse, because infinity times
    // a zero distance to a face would be NaN. Negative zero compares equal to zero and gets the
    // same positive value.
    for (int k = 0; k < 3; ++k)
        inv[k] = dir[k] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[k];
    const RayBoxes ray(from, dir, grow);
    // The distance is compared only on a hit, so a miss may leave anything in it. Comparing bits
    // tells 0 from -0, which a float comparison would not.
    auto same = [](bool hit, float want, bool gotHit, float got) {
        ASSERT_EQ(gotHit, hit);
        if (hit) {
            EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want)) << got;
        }
    };
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "box " << i);
        const Box& b = boxes[i];
        // The first box is paired with the last, so every box takes both the first and the second
        // place in a pair.
        const Box& before = boxes[i > 0 ? i - 1 : boxes.size() - 1];
        float want = -1, wantBefore = -1, got = -1, gotBefore = -1;
        const bool hit = slab(from, inv, b.lo, b.hi, grow, maxT, want);
        const bool hitBefore = slab(from, inv, before.lo, before.hi, grow, maxT, wantBefore);
        const bool alone = ray.enter(b.lo, b.hi, maxT, got);
        same(hit, want, alone, got);
        // kind() is known only at run time but enterBoth takes it as a template argument, so each
        // kind is spelled out here.
        const int both = ray.kind() == RayBoxes::Kind::Ray
                             ? ray.enterBoth<RayBoxes::Kind::Ray>(before.lo, before.hi, b.lo, b.hi,
                                                                  maxT, gotBefore, got)
                         : ray.kind() == RayBoxes::Kind::Grown
                             ? ray.enterBoth<RayBoxes::Kind::Grown>(before.lo, before.hi, b.lo,
                                                                    b.hi, maxT, gotBefore, got)
                             : ray.enterBoth<RayBoxes::Kind::Slab>(before.lo, before.hi, b.lo, b.hi,
                                                                   maxT, gotBefore, got);
        ASSERT_EQ(both & RayBoxes::kFirst, hitBefore ? RayBoxes::kFirst : 0);
        ASSERT_EQ(both & RayBoxes::kSecond, hit ? RayBoxes::kSecond : 0);
        same(hitBefore, wantBefore, both & RayBoxes::kFirst, gotBefore);
        same(hit, want, both & RayBoxes::kSecond, got);
    }
}

// Boxes a ray along +x from the origin meets or misses in every way the axes can decide
// it: each case is run as a ray and as a swept box, and along each axis's order.
TEST(RayBoxesTest, EnterAsTheSlabTestDoesToTheBit) {
    struct Case {
        const char* what;
        btVector3 lo, hi;
    };
    const Case cases[] = {
        {"ahead", {5, -1, -1}, {6, 1, 1}},
        {"behind", {-6, -1, -1}, {-5, 1, 1}},
        {"around the origin", {-1, -1, -1}, {1, 1, 1}},
        {"beside", {5, 2, -1}, {6, 3, 1}},
        {"face on the ray", {5, 0, -1}, {6, 1, 1}},
        {"edge on the ray", {5, 0, 0}, {6, 1, 1}},
        {"starting at the origin", {0, -1, -1}, {1, 1, 1}},
        {"ending at the origin", {-1, -1, -1}, {-0.0f, 1, 1}},
        {"flat, across the ray", {5, -1, -1}, {5, 1, 1}},
        {"a point on the ray", {5, 0, 0}, {5, 0, 0}},
        {"beyond the reach", {50, -1, -1}, {60, 1, 1}},
        {"at the reach", {10, -1, -1}, {11, 1, 1}},
        {"crossing the reach", {9, -1, -1}, {11, 1, 1}},
        {"endless", {-kInf, -kInf, -kInf}, {kInf, kInf, kInf}},
        {"endless ahead", {3, -1, -1}, {kInf, 1, 1}},
        {"NaN low corner", {kNaN, -1, -1}, {6, 1, 1}},
        {"NaN on a side axis", {5, kNaN, -1}, {6, 1, 1}},
        {"NaN on the last axis", {5, -1, -1}, {6, 1, kNaN}},
        {"NaN past a miss", {5, 2, kNaN}, {6, 3, 1}},
        {"all NaN", {kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN}},
        {"inside out", {6, 1, 1}, {5, -1, -1}},
        {"tiny", {5, -1e-30f, -1e-30f}, {5 + 1e-6f, 1e-30f, 1e-30f}},
    };
    const btVector3 grows[] = {{0, 0, 0}, {0.5f, 0.25f, 0.125f}, {0, 0, 1e-3f}};
    // 1e-39 is a denormal whose inverse overflows to infinity, unlike the exact zeros, which get
    // BT_LARGE_FLOAT.
    const btVector3 dirs[] = {{1, 0, 0}, {1, 1e-3f, -1e-3f}, {1, 1e-39f, 0}, {0.6f, 0.8f, 0}};
    for (const btVector3& grow : grows)
        for (const btVector3& dir : dirs)
            for (int turn = 0; turn < 3; ++turn) {
                // The same cases with the axes turned round, so that each axis decides.
                auto spin = [turn](const btVector3& v) {
                    // Turn 1 makes (x, y, z) into (y, z, x), so the direction (1, 0, 0) becomes
                    // (0, 0, 1) and the boxes turn with it.
                    return btVector3(v[turn % 3], v[(turn + 1) % 3], v[(turn + 2) % 3]);
                };
                std::vector<Box> ahead, behind;
                for (const Case& c : cases) {
                    ahead.push_back({spin(c.lo), spin(c.hi)});
                    // Mirroring through the origin swaps the corners: a box from 5 to 6 becomes
                    // one from -6 to -5, so the negated high corner is the new low one.
                    behind.push_back({-spin(c.hi), -spin(c.lo)});
                }
                SCOPED_TRACE(::testing::Message()
                             << "turned " << turn << ", grown " << grow.x() << ", along " << dir.x()
                             << " " << dir.y() << " " << dir.z());
                expectSame(btVector3(0, 0, 0), spin(dir), spin(grow), ahead, 10);
                expectSame(btVector3(-0.0f, 0, -0.0f), -spin(dir), spin(grow), behind, 10);
            }
}

// Scattered boxes and rays, some starting inside, some grazing boxes on their faces.
TEST(RayBoxesTest, ScatteredBoxesAgreeWithTheSlabTest) {
    uint32_t seed = 7;
    auto next = [&] {
        // Unsigned arithmetic wraps, so the sequence repeats on each run. The top 24 bits fit a
        // float exactly, which puts the result in [-1, 1).
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24) * 2 - 1;
    };
    // The cast truncates toward zero: 0.9 gives 3 / 4 = 0.75 and -0.9 gives -0.75.
    auto snap = [](float v) { return float(int(v * 4)) / 4; };  // faces on shared planes
    for (int i = 0; i < 4000; ++i) {
        const bool onGrid = i % 2 == 0;
        btVector3 from(next() * 10, next() * 10, next() * 10);
        btVector3 dir(next(), next(), next());
        if (i % 7 == 0) dir[i % 3] = 0;
        std::vector<Box> boxes;
        for (int j = 0; j < 3; ++j) {
            btVector3 lo(next() * 10, next() * 10, next() * 10);
            btVector3 size(next() + 1, next() + 1, next() + 1);
            if (onGrid)
                for (int k = 0; k < 3; ++k) {
                    lo[k] = snap(lo[k]);
                    // Snapping can bring a size down to 0; the added quarter keeps it between 0.25
                    // and 2 and still on the grid.
                    size[k] = snap(size[k]) + 0.25f;
                }
            boxes.push_back({lo, lo + size});
        }
        if (onGrid)
            for (int k = 0; k < 3; ++k)
                from[k] = snap(from[k]);
        const btVector3 grow = i % 3 == 0 ? btVector3(0, 0, 0) : btVector3(0.3f, 0.3f, 0.3f);
        SCOPED_TRACE(i);
        expectSame(from, dir, grow, boxes, 30 * (next() + 1));
    }
}

}  // namespace
}  // namespace engine
