/*
 * Pins down the vector and colour maths with small hand-worked cases. Exact comparison is used
 * where the arithmetic has no rounding or an input is returned as it is, and a tolerance where
 * roots or trigonometry come in. Several cases fix conventions that other code can lean on: the
 * handedness of the axes, the sign of angles, and what zero, NaN and out-of-range inputs give.
 */
#include "engine/core/math/Vec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kTol = 1e-5f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The tolerance is absolute and applies to each component, so it suits values near 1; large
// vectors would need a wider one.
void expectNear(const Vec3& actual, const Vec3& expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

TEST(Vec3Test, CrossFollowsTheLeftHandedAxes) {
    // The three cyclic products fix the sign of cross(); a swapped term would turn at least one of
    // them round.
    EXPECT_EQ(Vec3::cross(Vec3::right(), Vec3::up()), Vec3::forward());
    EXPECT_EQ(Vec3::cross(Vec3::up(), Vec3::forward()), Vec3::right());
    EXPECT_EQ(Vec3::cross(Vec3::forward(), Vec3::right()), Vec3::up());
}

TEST(Vec3Test, NormalizedGivesUnitLengthOrZero) {
    expectNear(Vec3(3, 0, 4).normalized(), {0.6f, 0, 0.8f});
    // Below the 1e-5 limit, so the result is zero and not a unit vector made from noise.
    EXPECT_EQ(Vec3(1e-6f, 0, 0).normalized(), Vec3::zero());
    EXPECT_EQ(Vec3(kNaN, 1, 0).normalized(), Vec3::zero());
    EXPECT_EQ(Vec2(1e-6f, 0).normalized(), Vec2());
    EXPECT_NEAR(Vec2(5, 5).normalized().length(), 1, kTol);
}

TEST(Vec3Test, AngleAndSignedAngle) {
    struct Case {
        Vec3 from, to, axis;
        float signedDegrees;
    };
    const Case cases[] = {
        {Vec3::forward(), Vec3::right(), Vec3::up(), 90},  // turning right about up is +
        {Vec3::forward(), Vec3::left(), Vec3::up(), -90},
        {Vec3::forward(), Vec3::down(), Vec3::right(), 90},  // pitching down about right is +
        {Vec3::forward(), Vec3::forward() * 5, Vec3::up(), 0},
        {Vec3::forward(), Vec3::back(), Vec3::up(), 180},
        {{1, 0, 0}, {1, 1, 0}, Vec3::forward(), 45},
        {{1, 0, 0}, {1, 1e-4f, 0}, Vec3::forward(), 0.0057296f},  // small angles stay precise
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signedDegrees);
        // The last case needs atan2: the cosine of 1e-4 radians rounds to 1 in a float, so acos
        // would give 0 and miss by 0.0057 degrees.
        EXPECT_NEAR(Vec3::angle(c.from, c.to), std::fabs(c.signedDegrees), 1e-4f);
        // For opposite vectors the cross product is zero, which does not count as negative, so the
        // result is +180 and not -180.
        EXPECT_NEAR(Vec3::signedAngle(c.from, c.to, c.axis), c.signedDegrees, 1e-4f);
    }
    EXPECT_EQ(Vec3::angle(Vec3::zero(), Vec3::up()), 0);
}

TEST(Vec3Test, SlerpTurnsDirectionAndLerpsLength) {
    // Half of the 90 degree turn is 45 degrees, and halfway between lengths 1 and 3 is 2.
    expectNear(Vec3::slerp(Vec3::forward(), Vec3::right() * 3, 0.5f),
               Vec3(std::sqrt(0.5f), 0, std::sqrt(0.5f)) * 2);
    expectNear(Vec3::slerp(Vec3::forward(), Vec3::right(), 2), Vec3::right());  // clamped
    // Opposite directions still turn (through some perpendicular), keeping unit length.
    Vec3 half = Vec3::slerp(Vec3::forward(), Vec3::back(), 0.5f);
    EXPECT_NEAR(half.length(), 1, kTol);
    // Only the right angle to forward is checked, as any perpendicular is a valid halfway point.
    EXPECT_NEAR(Vec3::dot(half, Vec3::forward()), 0, kTol);
}

TEST(Vec3Test, MoveTowardsStopsOnTarget) {
    expectNear(Vec3::moveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
    // The target is 3 away, less than the step of 3.5, so it comes back exactly.
    EXPECT_EQ(Vec3::moveTowards({0, 0, 0}, {1, 2, 2}, 3.5f), Vec3(1, 2, 2));
}

TEST(Vec3Test, RotateTowardsLimitsAngleAndLength) {
    const float quarter = 1.5707963f;
    // Both limits bite: 45 of the 90 degrees are turned, and the length grows by 1 of the 3 it
    // lacks.
    Vec3 r = Vec3::rotateTowards(Vec3::forward(), Vec3::right() * 4, quarter / 2, 1);
    expectNear(r, Vec3(std::sqrt(0.5f), 0, std::sqrt(0.5f)) * 2);
    // With both limits larger than needed, the result is the target.
    expectNear(Vec3::rotateTowards(Vec3::forward(), Vec3::right() * 4, 10, 10), Vec3::right() * 4);
}

TEST(Vec3Test, ProjectionsReflectionAndClamp) {
    expectNear(Vec3::project({2, 3, 4}, {0, 5, 0}), {0, 3, 0});
    EXPECT_EQ(Vec3::project({2, 3, 4}, Vec3::zero()), Vec3::zero());
    expectNear(Vec3::projectOnPlane({2, 3, 4}, Vec3::up()), {2, 0, 4});
    expectNear(Vec3::reflect({1, -1, 0}, Vec3::up()), {1, 1, 0});
    // The length of 5 is halved, and so is each component.
    expectNear(Vec3::clampMagnitude({3, 0, 4}, 2.5f), {1.5f, 0, 2});
    EXPECT_EQ(Vec3::clampMagnitude({3, 0, 4}, 6), Vec3(3, 0, 4));
    EXPECT_EQ(Vec3::min({1, 5, -2}, {3, 0, -1}), Vec3(1, 0, -2));
    EXPECT_EQ(Vec3::max({1, 5, -2}, {3, 0, -1}), Vec3(3, 5, -1));
}

TEST(Vec3Test, LerpsClampTUnlessUnclamped) {
    EXPECT_EQ(Vec3::lerp({0, 0, 0}, {2, 4, 6}, 0.5f), Vec3(1, 2, 3));
    EXPECT_EQ(Vec3::lerp({0, 0, 0}, {2, 4, 6}, 3), Vec3(2, 4, 6));
    // A NaN t is treated as 0, so the start is returned and NaN does not spread.
    EXPECT_EQ(Vec3::lerp({0, 0, 0}, {2, 4, 6}, kNaN), Vec3(0, 0, 0));
    EXPECT_EQ(Vec3::lerpUnclamped({0, 0, 0}, {2, 4, 6}, 2), Vec3(4, 8, 12));
    EXPECT_EQ(Vec2::lerp({0, 0}, {2, 4}, -1), Vec2(0, 0));
    EXPECT_EQ(Color::lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::lerp(Color::black(), Color::white(), 7), Color::white());
}

}  // namespace
}  // namespace engine
