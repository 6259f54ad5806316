// Box and capsule contacts with one triangle, against independent answers: Bullet's GJK
// distance for shapes apart, and the least overlap over sampled directions (refined) for
// shapes that overlap.
#include "engine/physics/TriangleContacts.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

// Facing up (+y) by its winding.
const btVector3 kTri[3] = {{-1, 0, -1}, {0, 0, 1}, {1, 0, -1}};
const btVector3 kUp(0, 1, 0);
const btVector3 kBox(0.1f, 0.05f, 0.2f);         // half extents
constexpr float kRadius = 0.05f, kHalf = 0.15f;  // capsule: radius, half its segment
constexpr float kTriReach = 0.01f;

enum class TriShape { Box, Capsule };

/// A pose of the shape and the triangle, scaled by `scale` about the origin.
struct Pose {
    TriShape shape;
    btTransform at;
    float scale = 1;
    float margin = 0;
    btVector3 tri[3];
    btVector3 half;  ///< the box's half extents, scaled
    float radius = 0, halfSegment = 0;

    Pose(TriShape s, const btTransform& t, float k = 1, float m = 0)
        : shape(s), at(t), scale(k), margin(m * k), half(kBox * k) {
        at.setOrigin(t.getOrigin() * k);
        for (int i = 0; i < 3; ++i)
            tri[i] = kTri[i] * k;
        radius = kRadius * k;
        halfSegment = kHalf * k;
    }
    btVector3 end(float side) const {
        return at.getOrigin() + at.getBasis().getColumn(1) * (side * halfSegment);
    }
    TriangleContacts contacts() const {
        return shape == TriShape::Box
                   ? TriangleContacts::box(half, at, tri, margin, kTriReach * scale)
                   : TriangleContacts::capsule(end(1), end(-1), radius, tri, margin,
                                               kTriReach * scale);
    }
    /// The shape's corners (a box's) or its segment's ends; `rounding` its radius.
    std::vector<btVector3> core(float& rounding) const {
        std::vector<btVector3> out;
        rounding = 0;
        if (shape == TriShape::Capsule) {
            rounding = radius;
            return {end(1), end(-1)};
        }
        for (int i = 0; i < 8; ++i)
            out.push_back(at * btVector3(i & 1 ? half.x() : -half.x(), i & 2 ? half.y() : -half.y(),
                                         i & 4 ? half.z() : -half.z()));
        return out;
    }
    /// The shape's reach along the triangle's normal, each way from its middle.
    float depth() const {
        float rounding;
        float most = 0;
        for (const btVector3& p : core(rounding))
            most = std::max(most, std::abs((p - at.getOrigin()).dot(kUp)));
        return most + rounding;
    }
    /// How far the shape must move along unit `u` to clear the triangle (negative: the gap
    /// left), worked out from corners alone. `backed`: where they overlap, the triangle is
    /// backed by a slab as deep as the shape, which picks the side a shape leaves by.
    float overlap(const btVector3& u, bool backed = false) const {
        float rounding;
        float shapeLo = BT_LARGE_FLOAT;
        for (const btVector3& p : core(rounding))
            shapeLo = std::min(shapeLo, p.dot(u));
        float triHi = -BT_LARGE_FLOAT, slabHi = -BT_LARGE_FLOAT;
        for (const btVector3& v : tri) {
            triHi = std::max(triHi, v.dot(u));
            slabHi = std::max({slabHi, v.dot(u), (v - kUp * depth()).dot(u)});
        }
        const float bare = triHi + margin - (shapeLo - rounding);
        return backed && bare > 0 ? slabHi + margin - (shapeLo - rounding) : bare;
    }
    /// The least overlap over all directions and the way it is found (bare triangle):
    /// sampled, and refined by shrinking steps from the best sample and from `seed`.
    float leastOverlap(const btVector3& seed, btVector3& way) const {
        way = seed;
        float least = overlap(seed);
        const int n = 2000;
        for (int i = 0; i < n; ++i) {
            const float y = 1 - 2 * (i + 0.5f) / n, r = std::sqrt(1 - y * y);
            const float phi = i * 2.39996323f;
            const btVector3 u(r * std::cos(phi), y, r * std::sin(phi));
            if (const float o = overlap(u); o < least) {
                least = o;
                way = u;
            }
        }
        std::mt19937 rng(7);
        std::normal_distribution<float> g;
        for (float step = 0.1f; step > 1e-6f; step *= 0.8f)
            for (int k = 0; k < 40; ++k) {
                const btVector3 u = (way + btVector3(g(rng), g(rng), g(rng)) * step).normalized();
                if (const float o = overlap(u); o < least) {
                    least = o;
                    way = u;
                }
            }
        return least;
    }
    /// Bullet's GJK distance between the shapes apart (sharp box, bare triangle), at the
    /// scale where it is sound; none (-1) when their cores overlap.
    float gjkDistance() const {
        btBoxShape box(kBox);
        box.setMargin(0);
        btCapsuleShape capsule(kRadius, 2 * kHalf);
        btTriangleShape triangle(kTri[0], kTri[1], kTri[2]);
        triangle.setMargin(0);
        btVoronoiSimplexSolver simplex;
        const btConvexShape* a =
            shape == TriShape::Box ? static_cast<const btConvexShape*>(&box) : &capsule;
        btGjkPairDetector gjk(a, &triangle, &simplex, nullptr);
        btGjkPairDetector::ClosestPointInput in;
        in.m_transformA = btTransform(at.getBasis(), at.getOrigin() / scale);
        in.m_transformB.setIdentity();
        btPointCollector out;
        gjk.getClosestPoints(in, out, nullptr);
        return out.m_hasResult ? out.m_distance * scale - margin : -1;
    }
    bool overFace() const {
        const btVector3 c = at.getOrigin();
        for (int i = 0; i < 3; ++i) {
            const btVector3 e = tri[(i + 1) % 3] - tri[i];
            if (e.cross(kUp).dot(c - tri[i]) > 0) return false;
        }
        return true;
    }
};

btTransform turned(const btVector3& axis, float degrees, const btVector3& at) {
    return btTransform(btQuaternion(axis.normalized(), degrees * SIMD_RADS_PER_DEG), at);
}

/// Every point lies on the triangle, the shape's point of it on or in the shape, and none
/// is deeper than the least overlap or farther than reach.
void expectPointsSound(const Pose& p, const TriangleContacts& c, const std::string& what) {
    const float tol = 1e-4f * p.scale;
    for (int i = 0; i < c.count; ++i) {
        SCOPED_TRACE(what + " point " + std::to_string(i) + " gap " + std::to_string(c.gap) +
                     " normal " + std::to_string(c.normal.x()) + " " +
                     std::to_string(c.normal.y()) + " " + std::to_string(c.normal.z()));
        const btVector3 on = c.onTriangle[i] - c.normal * p.margin;
        EXPECT_NEAR(on.y(), 0, tol) << what << " point " << i;
        for (int j = 0; j < 3; ++j) {
            const btVector3 e = p.tri[(j + 1) % 3] - p.tri[j];
            EXPECT_LE(e.cross(kUp).normalized().dot(on - p.tri[j]), tol) << what << " point " << i;
        }
        EXPECT_GE(c.distance[i], c.gap - tol) << what << " point " << i;
        EXPECT_LE(c.distance[i], kTriReach * p.scale + tol) << what << " point " << i;
        const btVector3 theirs = c.onTriangle[i] + c.normal * c.distance[i];
        if (p.shape == TriShape::Box) {
            // A clipped point lies on both shapes; a lone one (edge against edge, a corner
            // past an edge) sits on the triangle at the box's depth, so within that of it.
            const float slack = c.count == 1 ? std::abs(c.gap) : 0;
            const btVector3 local = p.at.invXform(theirs);
            for (int k = 0; k < 3; ++k)
                EXPECT_LE(std::abs(local[k]), p.half[k] + slack + tol) << what << " point " << i;
        } else {
            const btVector3 a = p.end(1), b = p.end(-1);
            const float t = btClamped((theirs - a).dot(b - a) / (b - a).length2(), 0.f, 1.f);
            EXPECT_LE((theirs - (a + (b - a) * t)).length(), p.radius + tol)
                << what << " point " << i;
        }
    }
}

/// Off the face, with the least overlap of all towards the front (where the slab behind the
/// triangle plays no part), the way out is that least overlap.
void expectLeast(const Pose& p, const TriangleContacts& c, const std::string& what) {
    if (c.gap >= 0 || p.overFace()) return;
    btVector3 way;
    const float least = p.leastOverlap(c.normal, way);
    if (way.y() > 0.05f) {
        EXPECT_NEAR(-c.gap, least, 1e-3f * p.scale) << what;
    }
}

struct TriCase {
    const char* name;
    TriShape shape;
    btTransform at;
    float gap;     ///< expected
    btVector3 up;  ///< expected normal
    int points;
};

const float kTilt = 0.1f * 0.70710678f + 0.05f * 0.70710678f;  // a box on its edge, 45 degrees
const btVector3 kCorner = btVector3(1, 0, 1).normalized();

const TriCase kTriCases[] = {
    {"box resting on the face", TriShape::Box, turned(kUp, 0, {0, 0.04f, 0}), -0.01f, kUp, 4},
    {"box just above the face", TriShape::Box, turned(kUp, 0, {0, 0.053f, 0}), 0.003f, kUp, 4},
    {"box on its edge", TriShape::Box, turned({0, 0, 1}, 45, {0, kTilt - 0.005f, 0}), -0.005f, kUp,
     2},
    {"box turned on the face", TriShape::Box, turned(kUp, 30, {0, 0.045f, 0}), -0.005f, kUp, 4},
    {"box edge across the triangle's edge", TriShape::Box,
     turned({0, 0, 1}, 45, {0, kTilt - 0.003f, -1}), -0.003f, kUp, 2},
    {"box beside the triangle's edge",
     TriShape::Box,
     turned(kUp, 0, {0, 0, -1.205f}),
     0.005f,
     {0, 0, -1},
     2},
    {"box under the face", TriShape::Box, turned(kUp, 0, {0, -0.054f, 0}), 0.004f, -kUp, 4},
    {"box deep in the face", TriShape::Box, turned(kUp, 0, {0, 0.02f, 0}), -0.03f, kUp, 4},
    {"box sunk less than half behind", TriShape::Box, turned(kUp, 0, {0, -0.01f, 0}), -0.06f, kUp,
     4},
    {"capsule lying on the face", TriShape::Capsule, turned({0, 0, 1}, 90, {0, 0.045f, 0}), -0.005f,
     kUp, 2},
    {"capsule upright on the face", TriShape::Capsule, turned(kUp, 0, {0, 0.195f, 0}), -0.005f, kUp,
     1},
    {"capsule tilted on the face", TriShape::Capsule, turned({1, 0, 0}, 30, {0, 0.18f, 0}),
     0.18f - 0.15f * 0.8660254f - 0.05f, kUp, 1},
    {"capsule lying across the triangle's edge", TriShape::Capsule,
     turned({1, 0, 0}, 90, {0, 0.045f, -1}), -0.005f, kUp, 2},
    {"capsule beside the triangle's vertex",
     TriShape::Capsule,
     turned(kUp, 0, {0, 0, 1.055f}),
     0.005f,
     {0, 0, 1},
     1},
    {"capsule along the triangle's edge, off it", TriShape::Capsule,
     turned({0, 0, 1}, 90, {0, 0.03f, -1.03f}), 0.03f * 1.4142136f - 0.05f,
     btVector3(0, 1, -1).normalized(), 1},
    {"capsule through the face", TriShape::Capsule, turned(kUp, 0, {0, 0.1f, 0}), -0.1f, kUp, 1},
    {"capsule sunk less than half behind", TriShape::Capsule, turned({0, 0, 1}, 90, {0, -0.02f, 0}),
     -0.07f, kUp, 2},
};

TEST(TriangleContacts, PosesAgainstIndependentAnswers) {
    for (const TriCase& k : kTriCases)
        for (float scale : {1.0f, 0.05f}) {  // the shapes as they are, and shell-sized
            const Pose p(k.shape, k.at, scale);
            const TriangleContacts c = p.contacts();
            const std::string what = std::string(k.name) + " at scale " + std::to_string(scale);
            const float tol = 2e-5f * scale;
            EXPECT_NEAR(c.gap, k.gap * scale, tol) << what;
            EXPECT_NEAR(c.normal.dot(k.up), 1, 1e-4f) << what;
            EXPECT_EQ(c.count, k.points) << what;
            // The same from outside.
            // A capsule's core apart from the triangle: GJK's distance, less the rounding
            // (unless sunk behind it, where the way out is to the front on purpose).
            if (k.gap > 0 || (k.shape == TriShape::Capsule && p.gjkDistance() != -1 &&
                              k.at.getOrigin().y() > 0)) {
                EXPECT_NEAR(c.gap, p.gjkDistance(), 1e-4f * scale) << what;
            }
            expectLeast(p, c, what);
            EXPECT_NEAR(-p.overlap(c.normal), c.gap, tol) << what;
            expectPointsSound(p, c, what);
        }
}

TEST(TriangleContacts, TriangleMarginRoundsTheFace) {
    for (TriShape s : {TriShape::Box, TriShape::Capsule}) {
        const btTransform at = turned({0, 0, 1}, s == TriShape::Box ? 0 : 90, {0, 0.06f, 0});
        const Pose bare(s, at), rounded(s, at, 1, 0.02f);
        EXPECT_NEAR(rounded.contacts().gap, bare.contacts().gap - 0.02f, 1e-6f);
        expectPointsSound(rounded, rounded.contacts(), "rounded");
    }
}

TEST(TriangleContacts, SeededRandomPoses) {
    std::mt19937 rng(20261228);
    std::uniform_real_distribution<float> pos(-1.3f, 1.3f), height(-0.12f, 0.3f), angle(-180, 180),
        unit(-1, 1);
    int apart = 0, overlapping = 0;
    for (int i = 0; i < 1000; ++i) {
        const TriShape s = i % 2 ? TriShape::Capsule : TriShape::Box;
        const btVector3 axis(unit(rng), unit(rng), unit(rng));
        if (axis.length2() < 1e-3f) continue;
        const btTransform at = turned(axis, angle(rng), {pos(rng), height(rng), pos(rng)});
        const Pose p(s, at, i % 3 ? 1.0f : 0.05f, i % 5 ? 0.0f : 0.01f);
        const TriangleContacts c = p.contacts();
        const std::string what = "pose " + std::to_string(i);
        const float tol = 1e-4f * p.scale, reach = kTriReach * p.scale;
        const float gjk = p.gjkDistance();
        if (gjk > reach + tol) {
            // A box's axes may bound a distance past reach from below, within it.
            if (s == TriShape::Capsule) {
                EXPECT_EQ(c.count, 0) << what;
            }
            if (c.count) {
                EXPECT_LE(c.gap, gjk + tol) << what;
            }
            continue;
        }
        if (gjk > tol) {
            ++apart;
            // Apart: a box's axes bound the distance from below; a capsule's is exact.
            if (c.count) {
                EXPECT_LE(c.gap, gjk + tol) << what;
                if (s == TriShape::Capsule) {
                    EXPECT_NEAR(c.gap, gjk, tol) << what;
                }
            }
        } else if (c.count) {
            ++overlapping;
            // A capsule whose segment stays clear of the triangle leaves by its rounded
            // distance, GJK's, which the projection along the normal only bounds: an end past
            // an edge projects deeper than it reaches. Sunk behind and sent out in front, it
            // leaves by the projection.
            const bool sentFront = c.normal.y() > 0 && std::min(p.end(1).y(), p.end(-1).y()) < 0;
            if (s == TriShape::Capsule && gjk != -1 && !sentFront) {
                EXPECT_NEAR(c.gap, gjk, tol) << what;
                EXPECT_GE(c.gap, -p.overlap(c.normal) - tol) << what;
            } else {
                EXPECT_NEAR(-p.overlap(c.normal), c.gap, tol) << what;
            }
            // A box over the face leaves across it.
            if (p.overFace() && s == TriShape::Box) {
                EXPECT_NEAR(std::abs(c.normal.y()), 1, 1e-5f) << what;
            }
            expectLeast(p, c, what);
        }
        if (gjk < -tol || (gjk < tol && s == TriShape::Capsule)) {
            EXPECT_GT(c.count, 0) << what;
        }
        expectPointsSound(p, c, what);
    }
    EXPECT_GT(apart, 20);
    EXPECT_GT(overlapping, 100);
}

}  // namespace
}  // namespace engine
