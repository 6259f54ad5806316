// The closed-form sphere cast against a triangle, against Bullet's own cast where that is
// sound (a metre-sized triangle), and on the big triangles where it is not.
#include "engine/physics/MeshSphereCast.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btContinuousConvexCollision.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

namespace engine {
namespace {

const btVector3 kTri[3] = {{-1, 0, -1}, {0, 0, 1}, {1, 0, -1}};

struct CastCase {
    const char* name;
    btVector3 from, to;
    float radius;
    bool hit;
    float fraction;
    btVector3 normal;
};

const CastCase kCases[] = {
    {"down onto the face", {0, 1, 0}, {0, -1, 0}, 0.1f, true, 0.45f, {0, 1, 0}},
    {"up onto the back", {0, -1, 0}, {0, 1, 0}, 0.1f, true, 0.45f, {0, -1, 0}},
    {"across the edge", {0, 0, -2}, {0, 0, 0}, 0.1f, true, 0.45f, {0, 0, -1}},
    {"onto a vertex", {0, 0, 2}, {0, 0, 0}, 0.1f, true, 0.45f, {0, 0, 1}},
    {"past the triangle", {3, 1, 0}, {3, -1, 0}, 0.1f, false, 0, {0, 0, 0}},
    {"away from the face", {0, 1, 0}, {0, 2, 0}, 0.1f, false, 0, {0, 0, 0}},
    {"touching at the start", {0, 0.05f, 0}, {0, -1, 0}, 0.1f, true, 0, {0, 1, 0}},
};

TEST(MeshSphereCast, Cases) {
    for (const CastCase& k : kCases) {
        float f = -1;
        btVector3 n, at;
        const bool hit = MeshSphereCast::triangle(k.from, k.to, k.radius, kTri, 0, f, n, at);
        EXPECT_EQ(hit, k.hit) << k.name;
        if (!hit || !k.hit) continue;
        EXPECT_NEAR(f, k.fraction, 1e-5f) << k.name;
        EXPECT_NEAR(n.dot(k.normal), 1, 1e-5f) << k.name;
        // The point lies on the triangle's plane, no farther than the radius from the middle.
        EXPECT_NEAR(at.y(), 0, 1e-5f) << k.name;
        EXPECT_LE((k.from.lerp(k.to, f) - at).length(), k.radius + 1e-5f) << k.name;
    }
}

// A centimetre sphere onto triangles a hundred metres across, far from their corners.
TEST(MeshSphereCast, CentimetreSphereOnBigTriangles) {
    const btVector3 big[3] = {{-50, 0, -50}, {-50, 0, 50}, {50, 0, 50}};
    for (float drop : {0.0122281f, 0.1f, 1.0f}) {
        const btVector3 from(-2, drop, -1.8f), to(-2, -0.0740999f, -1.8f);
        float f;
        btVector3 n, at;
        ASSERT_TRUE(MeshSphereCast::triangle(from, to, 0.002f, big, 0, f, n, at)) << drop;
        EXPECT_NEAR(from.lerp(to, f).y(), 0.002f, 1e-6f) << drop;
        EXPECT_NEAR(n.y(), 1, 1e-6f) << drop;
    }
}

// Seeded sweeps past a metre-sized triangle, rounded or not: Bullet's cast finds the same.
TEST(MeshSphereCast, SeededSweepsAgreeWithBulletsCast) {
    std::mt19937 rng(1228);
    std::uniform_real_distribution<float> u(-1.5f, 1.5f), r(0.02f, 0.4f);
    btTriangleShape triangle(kTri[0], kTri[1], kTri[2]);
    int hits = 0;
    for (int i = 0; i < 500; ++i) {
        const float ax = u(rng), ay = u(rng), az = u(rng);
        const float bx = u(rng), by = u(rng), bz = u(rng);
        const btVector3 from(ax, ay, az), to(bx, by, bz);
        const float radius = r(rng), margin = i % 3 ? 0 : 0.04f;
        triangle.setMargin(margin);
        btSphereShape sphere(radius);
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver epa;
        btContinuousConvexCollision cast(&sphere, &triangle, &simplex, &epa);
        btConvexCast::CastResult theirs;
        const btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
        const btTransform still = btTransform::getIdentity();
        float f;
        btVector3 n, at;
        const bool ours = MeshSphereCast::triangle(from, to, radius, kTri, margin, f, n, at);
        const bool bullet = cast.calcTimeOfImpact(a, b, still, still, theirs);
        const std::string what = "sweep " + std::to_string(i);
        // Bullet's cast reports no hit where the sphere starts touching; ours does, at 0.
        if (ours && f == 0) continue;
        ASSERT_EQ(ours, bullet) << what;
        if (!ours) continue;
        ++hits;
        const float length = (to - from).length();
        // Bullet's cast advances until within a millimetre along the normal, so it stops
        // short of ours, by more when the sweep grazes the surface.
        EXPECT_GE(f * length, theirs.m_fraction * length - 1e-4f) << what;
        EXPECT_LE(f * length, theirs.m_fraction * length + 1e-2f) << what;
        EXPECT_GT(n.dot(theirs.m_normal.normalized()), 0.99f) << what;
    }
    EXPECT_GT(hits, 50);
}

}  // namespace
}  // namespace engine
