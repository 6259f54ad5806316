/*
 * Checks the seeded generator by sampling: first exact sequences for given seeds, then bounds,
 * then counts and means over many draws. The fixture gives each test its own generator with a
 * fixed seed, so the statistical checks repeat exactly from run to run and do not depend on test
 * order. Their tolerances are several standard deviations wide, so they judge the distribution and
 * not one lucky sequence.
 */
#include "engine/core/math/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace engine {
namespace {

constexpr int kDraws = 20000;

class RandomTest : public testing::Test {
protected:
    Random rng{1234};
};

TEST_F(RandomTest, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    std::vector<uint64_t> first;
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint64_t x = a.nextU64();
        first.push_back(x);
        EXPECT_EQ(x, b.nextU64());
        // One differing draw is enough; two seeds may agree on a single number by chance.
        differs |= x != c.nextU64();
    }
    EXPECT_TRUE(differs);
    // After 100 draws the state has moved on, so this passes only if seed() resets all of it.
    a.seed(42);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(a.nextU64(), first[i]);
    // A zero seed still gives a live generator.
    Random z(0);
    EXPECT_NE(z.nextU64(), z.nextU64());
}

TEST_F(RandomTest, FloatRangeIncludesBothEndsInEitherOrder) {
    struct Case {
        float a, b;
    };
    const Case cases[] = {{0, 1}, {-3, 5}, {5, -3}, {2, 2}, {-0.1f, 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << ", " << c.b);
        float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        // Each starts at the opposite end, so the first draw replaces both; for {2, 2} they simply
        // stay at 2.
        float seenLo = hi, seenHi = lo;
        for (int i = 0; i < kDraws; ++i) {
            float v = rng.range(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        // Some draw must come within 1% of the span of each end: for {-3, 5} below -2.92 and above
        // 4.92. The 1e-6 lets the strict comparison pass when the span is zero.
        EXPECT_LT(seenLo - lo, (hi - lo) * 0.01f + 1e-6f);
        EXPECT_GT(seenHi - hi, -(hi - lo) * 0.01f - 1e-6f);
    }
    for (int i = 0; i < kDraws; ++i) {
        float v = rng.value();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 1);
    }
}

TEST_F(RandomTest, IntRangeExcludesTheSecondBound) {
    struct Case {
        int a, b;
        std::set<int> expected;
    };
    const Case cases[] = {
        {0, 3, {0, 1, 2}}, {-2, 2, {-2, -1, 0, 1}},
        {3, 0, {1, 2, 3}},  // reversed: (b, a]
        {5, 5, {5}},       {7, 8, {7}},
        {8, 7, {8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << ", " << c.b);
        std::set<int> seen;
        for (int i = 0; i < 1000; ++i)
            seen.insert(rng.range(c.a, c.b));
        // Set equality catches a missing value as well as a stray one; with at most four values,
        // 1000 draws leave practically no chance of missing one.
        EXPECT_EQ(seen, c.expected);
    }
    // The widest spans do not overflow.
    for (int i = 0; i < 1000; ++i) {
        // The distance between these bounds is 4294967295, which does not fit in an int.
        int v = rng.range(INT32_MIN, INT32_MAX);
        ASSERT_LT(v, INT32_MAX);
        int w = rng.range(INT32_MAX, INT32_MIN);
        ASSERT_GT(w, INT32_MIN);
    }
}

TEST_F(RandomTest, IntRangeIsRoughlyUniform) {
    int counts[6] = {};
    for (int i = 0; i < 60000; ++i)
        ++counts[rng.range(0, 6)];
    // The standard deviation of a count is about 91, so 400 is more than four of them.
    for (int n : counts)
        EXPECT_NEAR(n, 10000, 400);
}

TEST_F(RandomTest, PointsOnAndInsideSpheresAndCircles) {
    Vec3 sumInside, sumOn;
    int innerHalf = 0;  // points within radius 0.5: 1/8 of a uniform ball
    for (int i = 0; i < kDraws; ++i) {
        Vec3 in = rng.insideUnitSphere();
        ASSERT_LE(in.length(), 1.0f);
        innerHalf += in.length() <= 0.5f;
        sumInside += in;
        Vec3 on = rng.onUnitSphere();
        ASSERT_NEAR(on.length(), 1.0f, 1e-5f);
        sumOn += on;
        Vec2 disc = rng.insideUnitCircle();
        ASSERT_LE(disc.length(), 1.0f);
        Quat q = rng.rotation();
        ASSERT_NEAR(Quat::dot(q, q), 1.0f, 1e-5f);
    }
    // Tells a uniform ball from one crowded at the centre: picking the radius itself uniformly
    // would put half of the points here.
    EXPECT_NEAR(innerHalf / float(kDraws), 0.125f, 0.01f);
    EXPECT_LT((sumInside / kDraws).length(), 0.02f);
    EXPECT_LT((sumOn / kDraws).length(), 0.03f);
}

TEST_F(RandomTest, RotationsPointEverywhere) {
    // Uniform rotations send forward to a uniform direction: each octant gets about 1/8.
    int octants[8] = {};
    for (int i = 0; i < kDraws; ++i) {
        Vec3 f = rng.rotation() * Vec3::forward();
        // The signs form a three-bit index: x > 0, y <= 0, z > 0 gives 1 + 0 + 4 = 5.
        ++octants[(f.x > 0) + 2 * (f.y > 0) + 4 * (f.z > 0)];
    }
    for (int n : octants)
        EXPECT_NEAR(n, kDraws / 8, kDraws / 80);
}

}  // namespace
}  // namespace engine
