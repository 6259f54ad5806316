/*
 * Checks the rotation type against known directions, against itself and against degenerate input.
 * Most tests walk a table of cases, build a quaternion, and either turn a vector with it or read
 * angles back out of it. Two quaternions are usually compared as rotations, where sign does not
 * matter. Exact equality is kept for results the code returns unchanged, such as the identity for
 * unusable input or the target of a finished turn. The tests share no state beyond the constants
 * and helpers below, so they can run in any order.
 */
#include "engine/core/math/Quat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kQuatTol = 1e-5f;
// Looser than kQuatTol because floats between 256 and 512 are about 3e-5 apart, so angles near 360
// could not meet 1e-5.
constexpr float kAngleTol = 1e-3f;  ///< degrees

// The tolerance is absolute and per component, which suits the unit-sized vectors compared here.
void expectVecNear(const Vec3& actual, const Vec3& expected, float tol = kQuatTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Same rotation: q and -q are equal.
void expectSameRotation(const Quat& a, const Quat& b, float tol = 1e-5f) {
    // For unit quaternions the dot is the cosine of half the angle between them, so its magnitude
    // is 1 for q and for -q. Both arguments must have unit length: a wrong scale also moves the
    // dot. The cosine is flat near zero, so a tolerance of 1e-5 admits about half a degree.
    EXPECT_NEAR(std::fabs(Quat::dot(a, b)), 1.0f, tol)
        << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x << ", " << b.y
        << ", " << b.z << ", " << b.w << ")";
}

// Difference of two angles modulo 360, in [0, 180].
float angleGap(float a, float b) {
    // Makes -45 and 315 equal (the difference 360 wraps to 0), and 359.9 and 0.1 only 0.2 apart.
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180 ? 360 - d : d;
}

bool finite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

TEST(QuatTest, PositiveAnglesTurnTheWayTheGameExpects) {
    struct Case {
        const char* name;
        float degrees;
        Vec3 axis, input, expected;
    };
    // The axis of length 7 must be divided out, or it would scale the quaternion. The zero axis
    // must give the identity, so its vector comes back unturned.
    const Case cases[] = {
        {"yaw right", 90, Vec3::up(), Vec3::forward(), Vec3::right()},
        {"pitch down", 90, Vec3::right(), Vec3::forward(), Vec3::down()},
        {"roll left", 90, Vec3::forward(), Vec3::up(), Vec3::left()},
        {"yaw half turn", 180, Vec3::up(), Vec3::forward(), Vec3::back()},
        {"negative yaw", -90, Vec3::up(), Vec3::forward(), Vec3::left()},
        {"unnormalised axis", 90, Vec3::up() * 7, Vec3::forward(), Vec3::right()},
        {"zero axis", 90, Vec3::zero(), Vec3::forward(), Vec3::forward()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectVecNear(Quat::angleAxis(c.degrees, c.axis) * c.input, c.expected);
    }
}

// The mixed cases pin the order. With yaw first, (30, 90, 0) would swing forward onto +X, where
// the pitch about X could not move it, giving (1, 0, 0) without any dip.
TEST(QuatTest, EulerRollsThenPitchesThenYaws) {
    expectVecNear(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right());
    expectVecNear(Quat::euler(90, 0, 0) * Vec3::forward(), Vec3::down());
    expectVecNear(Quat::euler(0, 0, 90) * Vec3::up(), Vec3::left());
    // Pitch before yaw: forward dips by 30 degrees, then swings to the right.
    expectVecNear(Quat::euler(30, 90, 0) * Vec3::forward(), {std::sqrt(0.75f), -0.5f, 0});
    // Roll before pitch: up rolls to the left, then pitching about X leaves it there.
    expectVecNear(Quat::euler(90, 0, 90) * Vec3::up(), Vec3::left());
}

// Turns of zero angles are left out of the product: the quaternion must stay the one the
// full product of the three turns gives, bit for bit (a zero's sign aside).
TEST(QuatTest, EulerGivesTheFullProductWhicheverAnglesAreZero) {
    // NaN is not equal to 0, so euler does not skip it; angleAxis then turns it into the identity.
    // -0.0f does compare equal to 0 and is skipped, while 1e-30f must still count as a turn.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vec3 cases[] = {{35, 0, 0},       {0, -120, 0},   {0, 0, 400}, {-80, 0, 3},
                          {12.5f, -33, 71}, {-0.0f, 0, 20}, {0, 0, 0},   {360, 720, -360},
                          {nan, 30, 0},     {0, 1e-30f, 0}};
    for (const Vec3& e : cases) {
        SCOPED_TRACE(::testing::Message() << e.x << ", " << e.y << ", " << e.z);
        // The rightmost factor applies first: roll, then pitch, then yaw.
        const Quat full = Quat::angleAxis(e.y, Vec3::up()) * Quat::angleAxis(e.x, Vec3::right()) *
                          Quat::angleAxis(e.z, Vec3::forward());
        const Quat got = Quat::euler(e);
        // EXPECT_EQ is exact on floats but treats 0 and -0 as equal, which is the one difference
        // allowed.
        EXPECT_EQ(got.x, full.x);
        EXPECT_EQ(got.y, full.y);
        EXPECT_EQ(got.z, full.z);
        EXPECT_EQ(got.w, full.w);
    }
}

TEST(QuatTest, EulerAnglesRoundTrip) {
    // Pitch within (-90, 90) reads back as written, modulo 360.
    const Vec3 exact[] = {
        {0, 0, 0},       {0, 90, 0},     {0, 180, 0},   {0, 270, 0},     {0, 0, 90},
        {0, 0, 180},     {0, 0, 270},    {45, 0, 0},    {-45, 0, 0},     {-45, 30, 60},
        {10, -45, -170}, {80, 200, 300}, {-89, 359, 1}, {30, 720, -360}, {0.5f, 0.25f, 0.125f},
        {60, 180, 180},  {-60, 270, 90},
    };
    for (const Vec3& e : exact) {
        SCOPED_TRACE(::testing::Message() << e.x << ", " << e.y << ", " << e.z);
        Vec3 back = Quat::euler(e).eulerAngles();
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0);
            // The bound is strict: a tiny negative angle plus 360 can round to 360.0f, which must
            // be returned as 0.
            EXPECT_LT(a, 360);
        }
        EXPECT_LT(angleGap(back.x, e.x), kAngleTol);
        EXPECT_LT(angleGap(back.y, e.y), kAngleTol);
        EXPECT_LT(angleGap(back.z, e.z), kAngleTol);
    }
}

// Such a rotation reads back with another triple: (135, 10, 20) becomes (45, 190, 200), the pitch
// mirrored about 90 and the other two turned by 180.
TEST(QuatTest, EulerAnglesBeyondNinetyPitchGiveTheSameRotation) {
    const Vec3 cases[] = {{180, 0, 0},     {135, 10, 20}, {270, 45, 0},
                          {-135, 90, 180}, {100, 0, 0},   {200, 300, 30}};
    for (const Vec3& e : cases) {
        SCOPED_TRACE(::testing::Message() << e.x << ", " << e.y << ", " << e.z);
        Quat q = Quat::euler(e);
        Vec3 back = q.eulerAngles();
        // The pitch comes from atan2 with a non-negative second argument, so it lies in [-90, 90],
        // which wraps to [0, 90] or [270, 360).
        EXPECT_TRUE(back.x <= 90 + kAngleTol || back.x >= 270 - kAngleTol) << back.x;
        expectSameRotation(Quat::euler(back), q);
    }
    // A pitch of 180 is the same as yaw 180 plus roll 180.
    Vec3 flipped = Quat::euler(180, 0, 0).eulerAngles();
    // Rounding may leave this pitch just below 360 instead of at 0, hence the gap and not a plain
    // difference.
    EXPECT_LT(angleGap(flipped.x, 0), kAngleTol);
    EXPECT_LT(angleGap(flipped.y, 180), kAngleTol);
    EXPECT_LT(angleGap(flipped.z, 180), kAngleTol);
}

TEST(QuatTest, EulerAnglesAtGimbalLockPutTheTurnInYaw) {
    struct Case {
        Vec3 input;
        Vec3 expected;  // roll folded into yaw: y - z at +90 pitch, y + z at -90
    };
    // At +90, yaw 30 and roll 40 give 30 - 40 = -10, read back as 350; at -90 they add up to 70.
    const Case cases[] = {
        {{90, 0, 0}, {90, 0, 0}},     {{90, 30, 40}, {90, 350, 0}}, {{-90, 30, 40}, {270, 70, 0}},
        {{270, 0, 90}, {270, 90, 0}}, {{90, 0, 90}, {90, 270, 0}},  {{-90, 180, 0}, {270, 180, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.input.x << ", " << c.input.y << ", " << c.input.z);
        Quat q = Quat::euler(c.input);
        Vec3 back = q.eulerAngles();
        ASSERT_TRUE(std::isfinite(back.x) && std::isfinite(back.y) && std::isfinite(back.z));
        expectSameRotation(Quat::euler(back), q);
        EXPECT_LT(angleGap(back.x, c.expected.x), kAngleTol);
        EXPECT_LT(angleGap(back.y, c.expected.y), kAngleTol);
        EXPECT_LT(angleGap(back.z, 0), kAngleTol);
    }
}

TEST(QuatTest, LookRotation) {
    struct Case {
        const char* name;
        Vec3 forward, up;
    };
    // The last four cases have an up hint that is parallel to forward or zero. The vertical ones
    // need world forward as the fallback, since world up is parallel too; the other two take world
    // up.
    const Case cases[] = {
        {"ahead", Vec3::forward(), Vec3::up()},
        {"right", Vec3::right(), Vec3::up()},
        {"diagonal", {1, 2, 3}, Vec3::up()},
        {"tilted up hint", {0, 0, 1}, {1, 1, 0}},
        {"straight up", Vec3::up(), Vec3::up()},
        {"straight down", Vec3::down() * 3, Vec3::up()},
        {"forward parallel to hint", Vec3::forward(), Vec3::back()},
        {"zero up", Vec3::right(), Vec3::zero()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quat q = Quat::lookRotation(c.forward, c.up);
        ASSERT_TRUE(finite(q));
        EXPECT_NEAR(Quat::dot(q, q), 1, kQuatTol);
        expectVecNear(q * Vec3::forward(), c.forward.normalized());
        Vec3 up = q * Vec3::up();
        EXPECT_NEAR(Vec3::dot(up, c.forward.normalized()), 0, kQuatTol);
        // The chosen up leans towards the hint whenever the hint is usable.
        if (Vec3::cross(c.up, c.forward).length() > 1e-3f) {
            // The resulting up is the hint without its part along forward, so the dot is positive
            // unless the two are parallel.
            EXPECT_GT(Vec3::dot(up, c.up), 0);
        }
    }
    EXPECT_EQ(Quat::lookRotation(Vec3::zero()), Quat::identity());
    expectSameRotation(Quat::lookRotation(Vec3::right()), Quat::angleAxis(90, Vec3::up()));
    expectSameRotation(Quat::lookRotation(Vec3::forward(), Vec3::left()),
                       Quat::angleAxis(90, Vec3::forward()));
}

TEST(QuatTest, FromToRotation) {
    struct Case {
        Vec3 from, to;
    };
    // Equal directions have a zero cross product and must still give the identity. The two
    // opposite pairs need a half turn about some perpendicular: forward can be crossed with +X to
    // find one, but right lies along X and needs +Y.
    const Case cases[] = {
        {Vec3::forward(), Vec3::right()}, {Vec3::up(), {1, 1, 1}},
        {{2, 0, 0}, {2, 0, 0}},           {Vec3::forward(), Vec3::back()},
        {Vec3::right(), Vec3::left()},    {{0.3f, -2, 5}, {-4, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.to.x << ", " << c.to.y << ", " << c.to.z);
        Quat q = Quat::fromToRotation(c.from, c.to);
        ASSERT_TRUE(finite(q));
        expectVecNear(q * c.from.normalized(), c.to.normalized());
    }
    EXPECT_EQ(Quat::fromToRotation(Vec3::zero(), Vec3::up()), Quat::identity());
}

TEST(QuatTest, SlerpTakesTheShortPathAndClamps) {
    Quat a = Quat::identity(), b = Quat::angleAxis(90, Vec3::up());
    expectSameRotation(Quat::slerp(a, b, 0.5f), Quat::angleAxis(45, Vec3::up()));
    Quat negB{-b.x, -b.y, -b.z, -b.w};
    // negB is the same rotation as b but has a negative dot with a; without the sign flip the
    // blend would go the long way round.
    expectSameRotation(Quat::slerp(a, negB, 0.5f), Quat::angleAxis(45, Vec3::up()));
    expectSameRotation(Quat::slerp(a, b, 4), b);
    // The quaternions are 45 degrees apart, half the turn. At t = 2 the weights are
    // sin(-45)/sin(45) = -1 and sin(90)/sin(45) = 1.414, which gives (0, 1, 0, 0), a half turn
    // about Y.
    expectSameRotation(Quat::slerpUnclamped(a, b, 2), Quat::angleAxis(180, Vec3::up()));
    expectSameRotation(Quat::lerp(a, negB, 1), b);
    // Nearly equal rotations take the linear path and stay normalised.
    Quat c = Quat::angleAxis(0.01f, Vec3::right());
    EXPECT_NEAR(Quat::dot(Quat::slerp(a, c, 0.3f), Quat::slerp(a, c, 0.3f)), 1, kQuatTol);
}

TEST(QuatTest, RotateTowardsNeverOvershoots) {
    Quat from = Quat::identity(), to = Quat::angleAxis(100, Vec3::up());
    Quat q = from;
    // Ten steps cover the 100 degrees; the two extra ones check that q stays there and absorb
    // rounding that leaves a sliver after the tenth.
    for (int step = 1; step <= 12; ++step) {
        q = Quat::rotateTowards(q, to, 10);
        float expected = std::min(10.0f * step, 100.0f);
        EXPECT_NEAR(Quat::angle(from, q), expected, 1e-2f) << step;
    }
    // Exact, because a step that covers the remaining angle returns the target itself and not an
    // interpolation.
    EXPECT_EQ(q, to);
    EXPECT_EQ(Quat::rotateTowards(from, to, 1000), to);
    EXPECT_EQ(Quat::rotateTowards(to, to, 5), to);
}

TEST(QuatTest, AngleBetweenRotations) {
    struct Case {
        Quat a, b;
        float degrees;
    };
    // The 0.01 degree case needs the atan2 form: the cosine of its half angle rounds to 1 in
    // float, so an arccosine of it would give 0.
    const Case cases[] = {
        {Quat::identity(), Quat::identity(), 0},
        {Quat::identity(), Quat::angleAxis(30, Vec3::right()), 30},
        {Quat::angleAxis(10, Vec3::up()), Quat::angleAxis(-20, Vec3::up()), 30},
        {Quat::identity(), Quat::angleAxis(180, Vec3::forward()), 180},
        {Quat::identity(), Quat::angleAxis(270, Vec3::forward()), 90},  // the short way
        {Quat::identity(), Quat::angleAxis(0.01f, Vec3::up()), 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_NEAR(Quat::angle(c.a, c.b), c.degrees, 1e-3f);
        EXPECT_NEAR(Quat::angle(c.b, c.a), c.degrees, 1e-3f);
    }
}

TEST(QuatTest, ToAngleAxisInvertsAngleAxis) {
    // Starts at a value toAngleAxis would not produce here, so a missing write shows up.
    float degrees = -1;
    Vec3 axis;
    Quat::angleAxis(70, Vec3(1, 2, 2)).toAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, 70, 1e-3f);
    expectVecNear(axis, Vec3(1, 2, 2) / 3);
    Quat::identity().toAngleAxis(degrees, axis);
    EXPECT_EQ(degrees, 0);
    // With no turn the axis is arbitrary, but callers still get a unit vector.
    EXPECT_NEAR(axis.length(), 1, kQuatTol);
}

TEST(QuatTest, InverseAndNormalized) {
    Quat q = Quat::euler(20, 40, 60);
    expectSameRotation(q * q.inverse(), Quat::identity());
    expectVecNear(q.inverse() * (q * Vec3(1, 2, 3)), {1, 2, 3});
    // Inverse of a scaled quaternion divides by the squared norm.
    Quat s{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
    expectSameRotation(s * s.inverse(), Quat::identity());
    // The doubled quaternion has squared norm 4: the conjugate alone would give w = 4, and
    // dividing by the plain norm would give 2. Checking w itself also pins the sign, which the
    // comparison above ignores.
    EXPECT_NEAR((s * s.inverse()).w, 1, kQuatTol);
    EXPECT_EQ(Quat(0, 0, 0, 0).normalized(), Quat::identity());
    EXPECT_EQ(Quat(0, 0, 0, 0).inverse(), Quat::identity());
    float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN fails every ordered comparison, so normalized tests for "not at least the minimum" to
    // catch it.
    EXPECT_EQ(Quat(nan, 0, 0, 1).normalized(), Quat::identity());
}

}  // namespace
}  // namespace engine
