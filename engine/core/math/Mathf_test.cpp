/*
 * Exercises the scalar helpers with tables of worked cases and the stateful ones by simulation.
 * The tables concentrate on wrap-around, exact halves, NaN and degenerate lengths, where a plain
 * formula would go wrong. The damping tests feed position and velocity back in step after step and
 * check properties at each one, such as not passing the target, since no closed result is at hand.
 * The noise test likewise checks range, continuity and repeatability rather than particular values
 * away from the lattice.
 */
#include "engine/core/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Two arguments and the expected result; what a and b mean depends on the table, for instance
// current and target, or t and length.
struct Triple {
    float a, b, expected;
};

TEST(MathfTest, DeltaAngle) {
    // The half-turn rows fix the sign at the tie: 0 to 180, 180 to 0 and 0 to -180 are all +180.
    // The rows with 720 and 540 check that whole turns drop out.
    const Triple cases[] = {
        {10, 350, -20}, {350, 10, 20}, {0, 180, 180},  {180, 0, 180},      {0, -180, 180},
        {0, 90, 90},    {90, 0, -90},  {720, 30, 30},  {-30, 30, 60},      {0, 540, 180},
        {5, 5, 0},      {0, 179, 179}, {0, 181, -179}, {0, 359.5f, -0.5f},
    };
    for (const Triple& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " -> " << c.b);
        EXPECT_NEAR(mathf::deltaAngle(c.a, c.b), c.expected, 1e-4f);
    }
    // repeat turns the NaN difference into 0, so a corrupt angle causes no turn.
    EXPECT_EQ(mathf::deltaAngle(kNaN, 10), 0);
}

TEST(MathfTest, MoveTowardsAngle) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    const Case cases[] = {
        {350, 10, 5, 355},                     // through 0, the short way
        {10, 350, 5, 5},   {350, 10, 30, 10},  // within reach: exactly the target
        {0, 90, 90, 90},   {0, 100, 30, 30},  {0, 0, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.current << " -> " << c.target);
        EXPECT_FLOAT_EQ(mathf::moveTowardsAngle(c.current, c.target, c.maxDelta), c.expected);
    }
    // The gap of 3 is less than the step of 5, so the value lands on the target instead of
    // reaching 6.
    EXPECT_EQ(mathf::moveTowards(1, 4, 5), 4);
    EXPECT_EQ(mathf::moveTowards(1, -4, 2), -1);
}

TEST(MathfTest, RepeatAndPingPong) {
    // For -1e-9 the wrapped value rounds to 360 itself, which repeat must turn into 0 to keep its
    // upper end excluded.
    const Triple repeats[] = {
        {0, 3, 0},  {1, 3, 1},    {3, 3, 0},      {4.5f, 3, 1.5f},
        {-1, 3, 2}, {-3, 3, 0},   {370, 360, 10}, {-1e-9f, 360, 0},  // never returns len
        {5, 0, 0},  {kNaN, 3, 0},
    };
    for (const Triple& c : repeats) {
        SCOPED_TRACE(::testing::Message() << "repeat " << c.a << ", " << c.b);
        EXPECT_NEAR(mathf::repeat(c.a, c.b), c.expected, 1e-5f);
    }
    // With length 2 the wave has period 4: it rises to 2 at t = 2 and falls back to 0 at t = 4.
    // The row for -1 shows that it continues below zero.
    const Triple pings[] = {
        {0, 2, 0}, {1, 2, 1}, {2, 2, 2}, {3, 2, 1}, {4, 2, 0}, {5, 2, 1}, {-1, 2, 1}, {1, 0, 0},
    };
    for (const Triple& c : pings) {
        SCOPED_TRACE(::testing::Message() << "pingPong " << c.a << ", " << c.b);
        EXPECT_NEAR(mathf::pingPong(c.a, c.b), c.expected, 1e-5f);
    }
}

TEST(MathfTest, RoundHalvesToEven) {
    struct Case {
        float v, expected;
    };
    // 16777216 is 2^24, where floats no longer have a fractional part, so rounding must leave the
    // value alone.
    const Case cases[] = {
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {3.5f, 4},
        {-0.5f, 0},
        {-1.5f, -2},
        {-2.5f, -2},
        {2.4f, 2},
        {2.6f, 3},
        {-2.6f, -3},
        {0, 0},
        {7, 7},
        {16777216.0f, 16777216.0f},
        {kNaN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(mathf::round(c.v), c.expected);
        EXPECT_EQ(mathf::roundToInt(c.v), static_cast<int>(c.expected));
    }
    // 1e20 does not fit an int, so the conversion has to stop at the limit.
    EXPECT_EQ(mathf::roundToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(mathf::floorToInt(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(mathf::floorToInt(-0.5f), -1);
    EXPECT_EQ(mathf::ceilToInt(-0.5f), 0);
    EXPECT_EQ(mathf::ceilToInt(kNaN), 0);
}

TEST(MathfTest, ClampsLerpsAndSign) {
    EXPECT_EQ(mathf::clamp(5.0f, 0.0f, 3.0f), 3);
    EXPECT_EQ(mathf::clamp(kNaN, 1.0f, 3.0f), 1);
    EXPECT_EQ(mathf::clamp(-4, 0, 3), 0);
    // The same arguments on this line and the next show the clamp: t = 2 stops at 4 but
    // extrapolates to 2 + 2 * 2 = 6.
    EXPECT_EQ(mathf::lerp(2, 4, 2), 4);
    EXPECT_EQ(mathf::lerpUnclamped(2, 4, 2), 6);
    EXPECT_EQ(mathf::inverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(mathf::inverseLerp(2, 2, 3), 0);
    // The result is 360, not 0, because lerpAngle adds to its start angle without wrapping.
    EXPECT_NEAR(mathf::lerpAngle(350, 10, 0.5f), 360, 1e-4f);
    EXPECT_EQ(mathf::smoothStep(0, 10, 0.5f), 5);
    EXPECT_EQ(mathf::smoothStep(0, 10, 2), 10);
    EXPECT_EQ(mathf::sign(0), 1);
    EXPECT_EQ(mathf::sign(-0.1f), -1);
    EXPECT_TRUE(mathf::approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(mathf::approximately(1.0f, 1.001f));
    // Equal zeros need the absolute floor in the tolerance: a purely relative one would be 0, and
    // the strict comparison would fail.
    EXPECT_TRUE(mathf::approximately(0.0f, 0.0f));
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
    struct Case {
        float start, target, velocity, smoothTime, maxSpeed, dt;
    };
    const Case cases[] = {
        {0, 10, 0, 0.3f, mathf::kInfinity, 1.0f / 60},
        {10, -5, 0, 0.1f, mathf::kInfinity, 1.0f / 30},
        {0, 10, 0, 0.5f, 4, 1.0f / 60},            // speed-limited
        {0, 1, 0, 0, mathf::kInfinity, 0.1f},      // smooth time floored
        {0, 1, 0, 0.2f, mathf::kInfinity, 1},      // huge step
        {0, 1, 50, 0.3f, mathf::kInfinity, 0.1f},  // rushing in: would fly past the target
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << " -> " << c.target);
        float x = c.start, v = c.velocity;
        // Multiplying by dir lets one overshoot check serve rising and falling motion: a positive
        // product means past the target.
        float dir = c.target > c.start ? 1 : -1;
        float prevGap = std::fabs(c.target - c.start);
        for (int i = 0; i < 2000; ++i) {
            x = mathf::smoothDamp(x, c.target, v, c.smoothTime, c.maxSpeed, c.dt);
            ASSERT_LE((x - c.target) * dir, 1e-6f) << "overshoot at step " << i;
            float gap = std::fabs(c.target - x);
            ASSERT_LE(gap, prevGap + 1e-6f) << "moved away at step " << i;
            // The speed check applies only to the limited case, which starts at rest. The factor
            // leaves room for float rounding.
            if (c.maxSpeed < mathf::kInfinity) {
                ASSERT_LE(std::fabs(v), c.maxSpeed * 1.0001f) << "too fast at step " << i;
            }
            prevGap = gap;
        }
        // The last row gets here by the stop rule: its first step would land near 2.7, so it is
        // set to 1 with zero velocity.
        EXPECT_NEAR(x, c.target, 1e-4f);
    }
}

TEST(MathfTest, SmoothDampWithZeroStepChangesNothing) {
    float v = 3;
    EXPECT_EQ(mathf::smoothDamp(2, 10, v, 0.3f, mathf::kInfinity, 0), 2);
    // The velocity must survive a zero step, or motion would restart from rest after a pause.
    EXPECT_EQ(v, 3);
    Vec3 vv{1, 2, 3};
    EXPECT_EQ(mathf::smoothDamp(Vec3::zero(), Vec3::one(), vv, 0.3f, mathf::kInfinity, 0),
              Vec3::zero());
    EXPECT_EQ(vv, Vec3(1, 2, 3));
    // A corrupt velocity is reset instead of poisoning later frames.
    float bad = kNaN;
    float x = mathf::smoothDamp(0, 1, bad, 0.3f, mathf::kInfinity, 0.1f);
    EXPECT_TRUE(std::isfinite(x));
    EXPECT_TRUE(std::isfinite(bad));
}

TEST(MathfTest, SmoothDampAngleGoesTheShortWay) {
    float a = 350, v = 0;
    for (int i = 0; i < 600; ++i) {
        a = mathf::smoothDampAngle(a, 10, v, 0.2f, mathf::kInfinity, 1.0f / 60);
        ASSERT_GE(a, 349.99f);  // never swings down through 180
    }
    // The angle settles near 370, so it is compared as a turn rather than by value.
    EXPECT_NEAR(mathf::deltaAngle(a, 10), 0, 1e-3f);
}

TEST(MathfTest, SmoothDampVectorConvergesAndRespectsSpeed) {
    Vec3 x{0, 0, 0}, v{}, target{3, 4, 0};
    for (int i = 0; i < 1000; ++i) {
        x = mathf::smoothDamp(x, target, v, 0.5f, 2, 1.0f / 60);
        // The limit applies to the length of the velocity, so the diagonal path to (3, 4, 0) is no
        // faster than one along an axis.
        ASSERT_LE(v.length(), 2 * 1.0001f);
        // The motion starts at the origin, so target is also the direction of travel and a
        // positive dot product would mean overshoot.
        ASSERT_LE(Vec3::dot(x - target, target), 1e-5f);  // never past the target
    }
    EXPECT_NEAR(Vec3::distance(x, target), 0, 1e-3f);
}

TEST(MathfTest, PerlinNoiseIsSmoothBoundedAndRepeatable) {
    // Integer coordinates are lattice points, where the offset and so the gradient product is
    // zero; NaN gives the same middle value by a separate early return.
    EXPECT_FLOAT_EQ(mathf::perlinNoise(3, 7), 0.5f);
    EXPECT_FLOAT_EQ(mathf::perlinNoise(-12, 0), 0.5f);
    EXPECT_FLOAT_EQ(mathf::perlinNoise(kNaN, 1), 0.5f);
    float lo = 1, hi = 0;
    for (int i = 0; i < 4000; ++i) {
        // The path runs from about -50 to 58 in x and from 13 to -34 in y, so it crosses many cell
        // edges and both signs.
        float x = -50 + i * 0.0271f, y = 13.3f - i * 0.0119f;
        float n = mathf::perlinNoise(x, y);
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 1);
        lo = std::min(lo, n);
        hi = std::max(hi, n);
        // Continuous: a tiny step moves the value a tiny amount, across cell edges too.
        ASSERT_NEAR(mathf::perlinNoise(x + 1e-3f, y), n, 5e-3f) << x << ", " << y;
        ASSERT_NEAR(mathf::perlinNoise(x, y + 1e-3f), n, 5e-3f) << x << ", " << y;
        ASSERT_EQ(mathf::perlinNoise(x, y), n);
    }
    EXPECT_LT(lo, 0.25f);  // varies over a good part of the range
    EXPECT_GT(hi, 0.75f);
    // Far from the origin it is still noise, not a constant.
    EXPECT_NE(mathf::perlinNoise(100000.5f, 0.25f), mathf::perlinNoise(100001.5f, 0.25f));
}

}  // namespace
}  // namespace engine
