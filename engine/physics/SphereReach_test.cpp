// The box's answer, where it gives one, must be the exact test's: a sphere sweeps past a
// capsule and a box, turned and not, far from the origin and near it, and at every place
// the box's answer is compared with the gap the sensors' exact test measures.
#include "engine/physics/SphereReach.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SpherePrimitiveAlgorithm.h"

namespace engine {
namespace {

constexpr float kReachSlop = PhysicsWorld::kContactSlop;

enum class ReachShape { Capsule, Box };

struct ReachCase {
    const char* name;
    ReachShape shape;
    btVector3 at;       ///< the shape's centre
    btVector3 turn;     ///< Euler angles, radians
    float radius;       ///< the sphere's
    float loose;        ///< the box reaches this far past the shape's own (a broadphase box)
    bool holds = true;  ///< the sphere can hold the whole box
};

const ReachCase kReachCases[] = {
    {"UprightCapsule", ReachShape::Capsule, {0, 1, 0}, {0, 0, 0}, 3, 0},
    {"TurnedCapsule", ReachShape::Capsule, {2, 1, -1}, {0.4f, 1.1f, 0.3f}, 3, 0},
    {"CapsuleInALooseBox", ReachShape::Capsule, {0, 1, 0}, {0, 0.5f, 0}, 3, 0.25f},
    {"Box", ReachShape::Box, {0, 1, 0}, {0, 0, 0}, 3, 0},
    {"TurnedBox", ReachShape::Box, {1, 0, 2}, {0.2f, 0.785f, 0.1f}, 3, 0},
    {"BoxInALooseBox", ReachShape::Box, {0, 0, 0}, {0, 0.3f, 0}, 3, 0.3f},
    // A sight sphere of 42 m far out in the world.
    {"WideSphereFarOut", ReachShape::Capsule, {3000, 2, -2500}, {0, 0, 0.2f}, 42, 0},
    {"SmallSphere", ReachShape::Box, {0, 0, 0}, {0, 0.6f, 0}, 0.2f, 0, false},
};

class SphereReachTest : public ::testing::TestWithParam<ReachCase> {};

TEST_P(SphereReachTest, AnswersOnlyWhereTheExactTestAgrees) {
    const ReachCase& c = GetParam();
    std::unique_ptr<btCollisionShape> shape;
    if (c.shape == ReachShape::Capsule)
        shape = std::make_unique<btCapsuleShape>(0.3f, 1.2f);
    else
        shape = std::make_unique<btBoxShape>(btVector3(0.3f, 1, 0.5f));
    btQuaternion q;
    q.setEulerZYX(c.turn.z(), c.turn.y(), c.turn.x());
    const btTransform pose(q, c.at);
    btVector3 lo, hi;
    shape->getAabb(pose, lo, hi);
    lo -= btVector3(c.loose, c.loose, c.loose);
    hi += btVector3(c.loose, c.loose, c.loose);
    // Along three lines through the shape, from well inside the sphere's reach to well out
    // of it, in steps that also land within a millimetre of the touch.
    const btVector3 ways[] = {
        {1, 0, 0}, btVector3(1, 1, 0).normalized(), btVector3(-0.3f, 0.5f, 0.8f).normalized()};
    int touches = 0, apart = 0;
    for (const btVector3& way : ways)
        for (float d = 0; d < c.radius + 3; d += 0.0007f * (1 + c.radius)) {
            const btVector3 centre = c.at + way * d;
            const bool exact =
                SpherePrimitiveAlgorithm::gap(centre, c.radius, *shape, pose) <= kReachSlop;
            const SphereReach::Answer a = SphereReach(centre, c.radius, kReachSlop).of(lo, hi);
            if (a == SphereReach::Answer::Unsure) continue;
            EXPECT_EQ(a == SphereReach::Answer::Touches, exact) << "at " << d;
            touches += a == SphereReach::Answer::Touches;
            apart += a == SphereReach::Answer::Apart;
        }
    // The box settles both ways.
    EXPECT_EQ(touches > 0, c.holds);
    EXPECT_GT(apart, 0);
}

INSTANTIATE_TEST_SUITE_P(Placements, SphereReachTest, ::testing::ValuesIn(kReachCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct OddCase {
    const char* name;
    btVector3 centre;
    float radius;
    btVector3 lo, hi;
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Nothing is settled from a box that touches the sphere's surface, from an unbounded box,
// from NaN, or for a sphere smaller than the margin kept from the exact test's rounding.
const OddCase kOdd[] = {
    {"BoxAcrossTheSurface", {0, 0, 0}, 3, {2.5f, -0.2f, -0.2f}, {3.5f, 0.2f, 0.2f}},
    {"BoxJustWithinTheSurface", {0, 0, 0}, 3, {2.6f, -0.1f, -0.1f}, {2.999f, 0.1f, 0.1f}},
    {"BoxJustBeyondTheReach", {0, 0, 0}, 3, {3.006f, -0.1f, -0.1f}, {3.5f, 0.1f, 0.1f}},
    {"NaNCentre", {kNaN, 0, 0}, 3, {-0.1f, -0.1f, -0.1f}, {0.1f, 0.1f, 0.1f}},
    {"NaNBox", {0, 0, 0}, 3, {kNaN, -0.1f, -0.1f}, {0.1f, 0.1f, 0.1f}},
    {"NaNRadius", {0, 0, 0}, kNaN, {-0.1f, -0.1f, -0.1f}, {0.1f, 0.1f, 0.1f}},
    // What the sensors pass for a box that may not hold its shape.
    {"BoxEverywhere", {0, 0, 0}, 3, {-kInf, -kInf, -kInf}, {kInf, kInf, kInf}},
    {"TinySphere", {0, 0, 0}, 0.005f, {-0.001f, -0.001f, -0.001f}, {0.001f, 0.001f, 0.001f}},
};

class SphereReachOddTest : public ::testing::TestWithParam<OddCase> {};

TEST_P(SphereReachOddTest, LeavesItToTheExactTest) {
    const OddCase& c = GetParam();
    EXPECT_EQ(SphereReach(c.centre, c.radius, kReachSlop).of(c.lo, c.hi),
              SphereReach::Answer::Unsure);
}

INSTANTIATE_TEST_SUITE_P(Boxes, SphereReachOddTest, ::testing::ValuesIn(kOdd),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine

namespace engine {
namespace {

/// The answer worked out one axis after another, as SphereReach did before it took the three
/// axes at once: the same rounding step for step, so the same answer to the bit.
SphereReach::Answer axisByAxis(const btVector3& centre, float radius, float slop,
                               const btVector3& lo, const btVector3& hi) {
    const float scale =
        std::fabs(centre.x()) + std::fabs(centre.y()) + std::fabs(centre.z()) + radius;
    const float margin = 0.01f + 1e-5f * scale;
    const float in = radius - margin;
    const float inside = in > 0 ? in * in : -1;
    const float out = radius + slop + margin;
    const float apart = out * out;
    float f[3], o[3];
    for (int i = 0; i < 3; ++i) {
        f[i] = std::max(centre[i] - lo[i], hi[i] - centre[i]);
        o[i] = std::max(std::max(lo[i] - centre[i], centre[i] - hi[i]), 0.0f);
    }
    if (f[0] * f[0] + f[1] * f[1] + f[2] * f[2] <= inside) return SphereReach::Answer::Touches;
    if (o[0] * o[0] + o[1] * o[1] + o[2] * o[2] > apart) return SphereReach::Answer::Apart;
    return SphereReach::Answer::Unsure;
}

struct Spread {
    const char* name;
    float centre;  ///< m: how far out the sphere's centre lies
    float radius;
    float box;  ///< m: how far out the boxes lie and their largest size
};

/// The `i`th of a spread's seeded boxes about `centre`.
void spreadBox(const Spread& s, std::mt19937& rng, int i, const btVector3& centre, btVector3& lo,
               btVector3& hi) {
    std::uniform_real_distribution<float> unit(-1, 1);
    const btVector3 at = centre + btVector3(unit(rng), unit(rng), unit(rng)) * s.box;
    const btVector3 half =
        btVector3(std::fabs(unit(rng)), std::fabs(unit(rng)), std::fabs(unit(rng))) * s.box;
    lo = at - half;
    hi = at + half;
    // Now and then a flat box, one that reaches out to no end, or a NaN.
    if (i % 17 == 0) hi[i % 3] = lo[i % 3];
    if (i % 29 == 0) hi[i % 3] = kInf;
    if (i % 37 == 0) (i % 2 ? lo : hi)[i % 3] = kNaN;
}

btVector3 spreadCentre(const Spread& s, std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(-1, 1);
    return btVector3(unit(rng) * s.centre, unit(rng) * s.centre, unit(rng) * s.centre);
}

class SphereReachLanesTest : public ::testing::TestWithParam<Spread> {};

TEST_P(SphereReachLanesTest, AnswersAsAxisByAxis) {
    const Spread& s = GetParam();
    std::mt19937 rng(unsigned(s.centre * 13 + s.radius * 7 + s.box));
    int answers[3] = {};
    for (int i = 0; i < 20000; ++i) {
        const btVector3 centre = spreadCentre(s, rng);
        btVector3 lo, hi;
        spreadBox(s, rng, i, centre, lo, hi);
        const SphereReach::Answer want = axisByAxis(centre, s.radius, kReachSlop, lo, hi);
        ASSERT_EQ(SphereReach(centre, s.radius, kReachSlop).of(lo, hi), want) << "case " << i;
        ++answers[int(want)];
    }
    for (int a : answers)
        EXPECT_GT(a, 0) << "every answer comes up";
}

// Four boxes at once (the sensors' test of a sight against every target) answer as each
// box alone, the unused lanes included.
TEST_P(SphereReachLanesTest, FourAtOnceAnswerAsOneByOne) {
    const Spread& s = GetParam();
    std::mt19937 rng(unsigned(s.centre * 11 + s.radius * 5 + s.box));
    int answers[3] = {};
    for (int i = 0; i < 20000; i += 4) {
        const btVector3 centre = spreadCentre(s, rng);
        const SphereReach reach(centre, s.radius, kReachSlop);
        FourBoxes boxes;
        btVector3 lo[4], hi[4];
        for (int k = 0; k < 4; ++k)
            lo[k] = hi[k] = btVector3(0, 0, 0);
        const int used = 1 + i / 4 % 4;
        for (int k = 0; k < used; ++k) {
            spreadBox(s, rng, i + k, centre, lo[k], hi[k]);
            boxes.set(k, lo[k], hi[k]);
        }
        const SphereReach::Four four = reach.of(boxes);
        for (int k = 0; k < 4; ++k) {
            const SphereReach::Answer want = reach.of(lo[k], hi[k]);
            ASSERT_EQ(four.touches >> k & 1, int(want == SphereReach::Answer::Touches))
                << "case " << i + k;
            ASSERT_EQ(four.apart >> k & 1, int(want == SphereReach::Answer::Apart))
                << "case " << i + k;
            ++answers[int(want)];
        }
    }
    for (int a : answers)
        EXPECT_GT(a, 0) << "every answer comes up";
}

INSTANTIATE_TEST_SUITE_P(Spreads, SphereReachLanesTest,
                         ::testing::Values(Spread{"SightSpheres", 50, 42, 45},
                                           Spread{"FarOut", 4000, 42, 50},
                                           Spread{"Small", 1, 0.5f, 0.8f},
                                           Spread{"Tiny", 0.01f, 0.1f, 0.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SphereReachLanesOddTest, AnswersAsAxisByAxisForOddBoxes) {
    for (const OddCase& c : kOdd)
        EXPECT_EQ(SphereReach(c.centre, c.radius, kReachSlop).of(c.lo, c.hi),
                  axisByAxis(c.centre, c.radius, kReachSlop, c.lo, c.hi))
            << c.name;
}

}  // namespace
}  // namespace engine
