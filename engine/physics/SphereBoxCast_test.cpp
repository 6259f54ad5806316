// The cast must find what Bullet's general sweep finds for the same sphere and box: hit or
// miss, and a hit's distance and point within 2e-4 m and its normal within 1e-4, at edges
// and corners, grazing and just clear, on scaled, turned and tiny boxes; and it must say
// "miss" early only where the general sweep misses.
#include "engine/physics/SphereBoxCast.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

namespace engine {
namespace {

using Answer = SphereBoxCast::Answer;

/// Where a case is meant to be settled.
enum class Route {
    Hit,      ///< the stepped cast hits
    Miss,     ///< the sure miss
    Stepped,  ///< the stepped cast misses (moving away, or past the path's end)
    Bullet,   ///< left to Bullet's sweep
};

struct CastCase {
    const char* name;
    btVector3 half;       ///< the box's half extents before scaling
    btVector3 scale;      ///< Bullet's local scaling of the box
    btVector3 turn;       ///< Euler angles of the box, degrees
    btVector3 at;         ///< the box's centre
    btVector3 from;       ///< in the box's frame
    btVector3 direction;  ///< in the box's frame
    float radius, reach;
    Route route;
};

const btVector3 kOne(1, 1, 1);
const btVector3 kNone(0, 0, 0);
const btVector3 kTurn(20, 35, -10);
// A spent shell: 1 x 5 x 1 cm.
const btVector3 kShell(0.005f, 0.025f, 0.005f);

// The unit box's core reaches 0.96, its rounding 0.04 more; with a sphere of 0.3 an edge
// reaches 0.34 from the core's edge: a centre coming down at x = 1.3 just touches it.
const CastCase kCastCases[] = {
    {"Edge", kOne, kOne, kNone, kNone, {1.2f, 3, 0}, {0, -1, 0}, 0.3f, 5, Route::Hit},
    {"Corner", kOne, kOne, kNone, kNone, {-3, 3, -3}, {1, -1, 1}, 0.3f, 8, Route::Hit},
    {"CornerOffAxis",
     kOne,
     kOne,
     kNone,
     kNone,
     {1.2f, 3, 1.1f},
     {-0.02f, -1, -0.05f},
     0.3f,
     5,
     Route::Hit},
    // A ground probe from a player standing just past the rim of a floor.
    {"ProbeAtTheRim",
     {13, 0.5f, 8},
     kOne,
     kNone,
     {0, -0.5f, 0},
     {0, 1.59f, -8.00015f},
     {0, -1, 0},
     0.36f,
     0.9f,
     Route::Hit},
    {"ProbeAtTheCornerOfAFloor",
     {13, 0.5f, 8},
     kOne,
     {0, 30, 0},
     kNone,
     {13.1f, 1.2f, -8.05f},
     {0, -1, 0},
     0.36f,
     0.9f,
     Route::Hit},
    {"OverTheFaceOntoTheEdge",
     kOne,
     kOne,
     kNone,
     kNone,
     {0.7f, 2, 0},
     {0.5f, -1, 0},
     0.2f,
     5,
     Route::Hit},
    {"GrazingTheEdge", kOne, kOne, kNone, kNone, {1.299f, 3, 0}, {0, -1, 0}, 0.3f, 5, Route::Hit},
    {"GrazingTheCorner",
     kOne,
     kOne,
     kNone,
     kNone,
     {1.2f, 3, 1.2f},
     {0, -1, 0},
     0.3f,
     5,
     Route::Hit},
    // Clear of the edge by half the sweep's tolerance: the sweep still stops there.
    {"WithinTheToleranceOfTheEdge",
     kOne,
     kOne,
     kNone,
     kNone,
     {1.3005f, 3, 0},
     {0, -1, 0},
     0.3f,
     5,
     Route::Hit},
    // Clear by more than the tolerance, but not enough for the sure miss.
    {"JustClearOfTheEdge",
     kOne,
     kOne,
     kNone,
     kNone,
     {1.3015f, 3, 0},
     {0, -1, 0},
     0.3f,
     5,
     Route::Stepped},
    {"ClearOfTheCorner",
     kOne,
     kOne,
     kNone,
     kNone,
     {1.4f, 3, 1.4f},
     {0, -1, 0},
     0.3f,
     5,
     Route::Miss},
    {"WideOfTheBox", kOne, kOne, kNone, kNone, {3, 3, 0}, {0, -1, 0}, 0.3f, 5, Route::Miss},
    {"EndsShortOfTheCorner",
     kOne,
     kOne,
     kNone,
     kNone,
     {-3, 3, -3},
     {1, -1, 1},
     0.3f,
     2.5f,
     Route::Miss},
    {"EndsJustShortOfTheEdge",
     kOne,
     kOne,
     kNone,
     kNone,
     {1.2f, 3, 0},
     {0, -1, 0},
     0.3f,
     1.79f,
     Route::Stepped},
    {"AwayFromTheEdge",
     kOne,
     kOne,
     kNone,
     kNone,
     {1.2f, 1.25f, 0},
     {1, 0.2f, 0},
     0.3f,
     5,
     Route::Stepped},
    {"AwayFromTheBox",
     kOne,
     kOne,
     kNone,
     kNone,
     {1.2f, 1.5f, 0},
     {0.3f, 1, 0},
     0.3f,
     5,
     Route::Miss},
    {"TurnedBoxEdge",
     {0.5f, 1, 1.5f},
     kOne,
     kTurn,
     {2, 1, 3},
     {0.6f, 3, 0},
     {0.05f, -1, 0.1f},
     0.25f,
     8,
     Route::Hit},
    {"TurnedBoxCorner",
     {0.5f, 1, 1.5f},
     kOne,
     kTurn,
     {2, 1, 3},
     {2, 3, 3},
     {-1.5f, -2, -1.5f},
     0.25f,
     10,
     Route::Hit},
    {"ScaledBoxEdge",
     {0.5f, 0.5f, 0.5f},
     {3, 0.5f, 2},
     {0, 15, 0},
     kNone,
     {1.6f, 2, 0.1f},
     {0, -1, 0},
     0.2f,
     5,
     Route::Hit},
    {"ScaledBoxCorner",
     {0.5f, 0.5f, 0.5f},
     {3, 0.5f, 2},
     {0, 15, 0},
     kNone,
     {4, 2, 3},
     {-2.5f, -1.8f, -2},
     0.2f,
     8,
     Route::Hit},
    // A spent shell is too small for Bullet's own sweep to be exact: only its sure misses are
    // settled here, the rest keeps the answer Bullet gives.
    {"ShellEdge",
     kShell,
     kOne,
     {90, 30, 0},
     {0, 0.005f, 0},
     {0.2f, 0.8f, 0},
     {0, -1, 0},
     0.35f,
     1.2f,
     Route::Bullet},
    {"ShellCorner",
     kShell,
     kOne,
     {90, 30, 0},
     {0, 0.005f, 0},
     {0.2f, 0.8f, 0.15f},
     {0, -1, 0},
     0.35f,
     1.2f,
     Route::Bullet},
    {"ShellEndsShort",
     kShell,
     kOne,
     {90, 30, 0},
     {0, 0.005f, 0},
     {0.2f, 0.8f, 0.15f},
     {0, -1, 0},
     0.35f,
     0.45f,
     Route::Bullet},
    {"ShellPassedBy",
     kShell,
     kOne,
     {90, 30, 0},
     {0, 0.005f, 0},
     {0.5f, 0.8f, 0},
     {0, -1, 0},
     0.35f,
     1.2f,
     Route::Miss},
    {"ThinSlabEdge",
     {2, 0.025f, 2},
     kOne,
     {5, 0, 0},
     kNone,
     {2.05f, 1, 0},
     {0, -1, 0.1f},
     0.1f,
     3,
     Route::Hit},
    {"FarFromTheOrigin",
     {3, 0.5f, 3},
     kOne,
     {0, 40, 0},
     {500, 20, -300},
     {3.2f, 3, 0.5f},
     {0, -1, 0.02f},
     0.4f,
     6,
     Route::Hit},
    // The start touches the box (within the tolerance) or the centre starts inside its core.
    {"StartTouching",
     kOne,
     kOne,
     kNone,
     kNone,
     {1.2f, 1.2013f, 0},
     {0, -1, 0},
     0.3f,
     2,
     Route::Bullet},
    {"StartInside", kOne, kOne, kNone, kNone, {0.5f, 0.5f, 0}, {0, -1, 0}, 0.3f, 2, Route::Bullet},
    // A box with no core on one axis.
    {"FlatBox", {1, 0, 1}, kOne, kNone, kNone, {1.2f, 3, 0}, {0, -1, 0}, 0.3f, 5, Route::Bullet},
};

struct Bullet {
    bool hit = false;
    float fraction = 1;
    btVector3 point, normal;
};

Bullet generalSweep(const btSphereShape& sphere, const btBoxShape& box, const btTransform& at,
                    const btVector3& from, const btVector3& to) {
    btCollisionObject object;
    object.setCollisionShape(const_cast<btBoxShape*>(&box));
    object.setWorldTransform(at);
    btCollisionWorld::ClosestConvexResultCallback cb(from, to);
    const btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    btCollisionWorld::objectQuerySingle(&sphere, a, b, &object, &box, at, cb, 0);
    Bullet out;
    out.hit = cb.hasHit();
    out.fraction = cb.m_closestHitFraction;
    out.point = cb.m_hitPointWorld;
    out.normal = cb.m_hitNormalWorld.normalized();
    return out;
}

/// The box as the engine builds it: rounded by a fifth of its smallest half extent, at most
/// 4 cm.
btBoxShape makeBox(const btVector3& half, const btVector3& scale) {
    btBoxShape box(half);
    box.setMargin(std::min(0.04f, 0.2f * half[half.minAxis()]));
    box.setLocalScaling(scale);
    return box;
}

btTransform pose(const btVector3& turnDegrees, const btVector3& at) {
    const float k = SIMD_RADS_PER_DEG;
    btQuaternion q;
    q.setEulerZYX(turnDegrees.z() * k, turnDegrees.y() * k, turnDegrees.x() * k);
    return btTransform(q, at);
}

/// The gap between the box and a sphere of `radius` at `centre` (world), m.
float gapAt(const btBoxShape& box, const btTransform& at, const btVector3& centre, float radius) {
    const btVector3 c = at.invXform(centre);
    const btVector3 core = box.getHalfExtentsWithoutMargin();
    btVector3 q = c;
    q.setMax(-core);
    q.setMin(core);
    return (c - q).length() - box.getMargin() - radius;
}

/// Checks one sweep against the general one; returns how the cast settled it. Where
/// `outliers` is given, a hit outside the tolerance but within the general sweep's own
/// accuracy passes (and is counted there) if the cast ends on the box's surface.
Route check(const btBoxShape& box, const btTransform& at, const btVector3& from,
            const btVector3& direction, float radius, float reach, int* outliers = nullptr) {
    const btSphereShape sphere(radius);
    const btVector3 path = direction.normalized() * reach;
    const Bullet general = generalSweep(sphere, box, at, from, from + path);
    const SphereBoxCast cast(radius, box, at, from, path);
    if (cast.misses()) {
        EXPECT_FALSE(general.hit) << "a sure miss where the general sweep hits";
        return Route::Miss;
    }
    float fraction = -1;
    btVector3 point, normal;
    switch (cast.advance(fraction, point, normal)) {
        case Answer::Unknown:
            return Route::Bullet;
        case Answer::Miss:
            EXPECT_FALSE(general.hit)
                << "missed where the general sweep hits at " << general.fraction * reach;
            return Route::Stepped;
        case Answer::Hit:
            EXPECT_TRUE(general.hit) << "a hit at " << fraction * reach << " the sweep misses";
            if (!general.hit) return Route::Hit;
            const float apart = std::fabs(fraction - general.fraction) * reach;
            const float pointApart = (point - general.point).length();
            const float turned = (normal.normalized() - general.normal).length();
            if (outliers && (apart > 2e-4f || pointApart > 2e-4f || turned > 1e-4f)) {
                // Bullet's own sweep is only as close as its 1 mm stop and its closest
                // points' relative tolerance: the cast must still end on the surface.
                const float gap = gapAt(box, at, from + path * fraction, radius);
                EXPECT_GE(gap, -1e-5f);
                EXPECT_LE(gap, SphereBoxCast::kTolerance);
                EXPECT_LT(apart, 1e-3f);
                EXPECT_LT(pointApart, 1e-3f);
                EXPECT_LT(turned, 2e-3f);
                ++*outliers;
                return Route::Hit;
            }
            EXPECT_NEAR(apart, 0, 2e-4f);
            EXPECT_NEAR(pointApart, 0, 2e-4f);
            EXPECT_NEAR(turned, 0, 1e-4f);
            return Route::Hit;
    }
    return Route::Bullet;
}

class SphereBoxCastTest : public ::testing::TestWithParam<CastCase> {};

TEST_P(SphereBoxCastTest, FindsWhatTheGeneralSweepFinds) {
    const CastCase& c = GetParam();
    const btBoxShape box = makeBox(c.half, c.scale);
    const btTransform at = pose(c.turn, c.at);
    EXPECT_EQ(check(box, at, at(c.from), at.getBasis() * c.direction, c.radius, c.reach), c.route);
}

INSTANTIATE_TEST_SUITE_P(Placements, SphereBoxCastTest, ::testing::ValuesIn(kCastCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Sweeps from a ring of starts around a box, aimed across it at a spread of offsets, meet
// faces, edges and corners from every side, grazing and just clear; each must agree with the
// general sweep, and the cast must settle all of them itself, except on a box too small for
// the general sweep to be exact, where it settles only the sure misses. Now and then the
// general sweep itself lands a fraction of a millimetre inside the box, or turns its normal
// by a few 1e-4 at an edge; the cast, ending on the surface, may differ from it by more than
// the tolerance there, in two sweeps of a hundred at most.
TEST(SphereBoxCastFanTest, AgreesWithTheGeneralSweepAllAround) {
    struct Box {
        const char* name;
        btVector3 half, turn;
        float radius;
        bool exact;
    };
    const Box boxes[] = {
        {"Crate", {0.5f, 0.5f, 0.5f}, {0, 25, 0}, 0.3f, true},
        {"Plank", {1.5f, 0.05f, 0.2f}, {15, -40, 8}, 0.2f, true},
        {"Pebble", {0.012f, 0.008f, 0.015f}, {30, 10, 0}, 0.05f, true},
        {"Shell", kShell, {90, 30, 0}, 0.35f, false},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.name);
        const btBoxShape box = makeBox(b.half, kOne);
        const btTransform at = pose(b.turn, btVector3(0.3f, 0.1f, -0.2f));
        const float size = b.half.length() + b.radius;
        int settled = 0, hits = 0, misses = 0, outliers = 0, total = 0;
        for (int i = 0; i < 24; ++i) {
            const float a = float(i) * 0.2618f, e = float(i % 5 - 2) * 0.5f;
            const btVector3 way(std::cos(a) * std::cos(e), std::sin(e), std::sin(a) * std::cos(e));
            const btVector3 side = way.cross(btVector3(0.3f, 1, 0.2f)).normalized();
            const btVector3 up = way.cross(side);
            for (int j = -6; j <= 6; ++j) {
                const btVector3 from = at.getOrigin() - way * (3 * size) +
                                       side * (float(j) / 5 * size) +
                                       up * (float(j % 3) * 0.1f * size);
                SCOPED_TRACE(::testing::Message() << "i " << i << " j " << j);
                const Route r = check(box, at, from, way, b.radius, 6 * size, &outliers);
                settled += r != Route::Bullet;
                hits += r == Route::Hit;
                misses += r == Route::Miss;
                ++total;
            }
        }
        EXPECT_LE(outliers, total / 50);
        if (b.exact) {
            EXPECT_EQ(settled, total);
            EXPECT_GT(hits, total / 4);
        } else {
            EXPECT_EQ(settled, misses);
            EXPECT_GT(misses, total / 40);
        }
    }
}

// NaN anywhere leaves the sweep to Bullet and is never a sure miss.
TEST(SphereBoxCastOddTest, NaNIsLeftToBullet) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const btBoxShape box = makeBox({1, 1, 1}, kOne);
    const btTransform at = pose(kNone, kNone);
    const struct {
        btVector3 from, path;
        float radius;
    } odd[] = {
        {{nan, 3, 0}, {0, -5, 0}, 0.3f},
        {{1.2f, 3, 0}, {0, nan, 0}, 0.3f},
        {{1.2f, 3, 0}, {0, -5, 0}, nan},
    };
    for (const auto& o : odd) {
        const SphereBoxCast cast(o.radius, box, at, o.from, o.path);
        float fraction;
        btVector3 point, normal;
        EXPECT_FALSE(cast.misses());
        EXPECT_EQ(cast.advance(fraction, point, normal), Answer::Unknown);
    }
}

}  // namespace
}  // namespace engine
