/*
 * Checks collider geometry in two ways. The parameterized tests run the same checks on a box,
 * sphere, capsule, cylinder and closed mesh: triangles, single-collider rays and height spans must
 * agree with closestPoint() and bounds(). The remaining tests use fixed numbers for bounds,
 * rebuilding after changes, resting contact, bad input and one-sided meshes. Some of them ask the
 * collider directly, others go through the world's raycast, which tests the simulated shape, and a
 * change of scale needs a step before that ray can see it.
 */
#include "engine/physics/Collider.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTestWorld.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// Default slack for float rounding in turned and scaled positions; looser or tighter checks pass
// their own.
constexpr float kTol = 1e-3f;

void expectNear(const Vec3& a, const Vec3& b, float tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

/// A closed unit cube as a mesh, clockwise seen from outside.
void cubeMesh(std::vector<Vec3>& v, std::vector<int>& i) {
    // Corners are numbered x first, then y, then z: index = x + 2y + 4z, with 0 for the low side
    // and 1 for the high one. Corner 6 is thus low x, high y, high z.
    v = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},
         {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, 0.5f}};
    // The winding gives outward normals: for 0, 2, 3 the edges are (0, 1, 0) and (1, 1, 0), and
    // their cross product is (0, 0, -1), out of the -z face.
    i = {0, 2, 3, 0, 3, 1,   // -z
         4, 5, 7, 4, 7, 6,   // +z
         0, 4, 6, 0, 6, 2,   // -x
         1, 3, 7, 1, 7, 5,   // +x
         0, 1, 5, 0, 5, 4,   // -y
         2, 6, 7, 2, 7, 3};  // +y
}

// One shape under test. The name becomes part of the test's name, so it must be unique and valid
// there; add puts the configured collider on the given object and returns it.
struct ShapeCase {
    const char* name;
    std::function<Collider&(GameObject&)> add;
};

class ColliderGeometry : public PhysicsTestWorld,
                         public ::testing::WithParamInterface<ShapeCase> {};

// Every shape's triangles, on a moved, turned and scaled object: they lie on the surface,
// face outwards, and are numbered after the vertices already in the list.
TEST_P(ColliderGeometry, TrianglesLieOnTheSurfaceAndFaceOut) {
    GameObject& g = object("Shape", {3, 1, -2});
    g.transform().setRotation(Quat::euler(10, 35, -20));
    g.transform().setLocalScale({1.5f, 2, 1.5f});
    Collider& c = GetParam().add(g);

    // A vertex that belongs to nobody, so that indices which ignore the existing list show up as a
    // 0 below.
    std::vector<Vec3> v{{9, 9, 9}};
    std::vector<int> idx;
    c.appendTriangles(v, idx);
    // An empty list would let the loop pass without checking anything, and a size that is not a
    // multiple of three would make it read past the end.
    ASSERT_GT(idx.size(), 0u);
    ASSERT_EQ(idx.size() % 3, 0u);
    const Vec3 center = c.worldCenter();
    const Bounds b = c.bounds();
    for (size_t k = 0; k < idx.size(); k += 3) {
        ASSERT_GE(idx[k], 1);  // after the vertex already there
        const Vec3 &p0 = v[size_t(idx[k])], &p1 = v[size_t(idx[k + 1])],
                   &p2 = v[size_t(idx[k + 2])];
        // Each shape here is convex with its centre inside, so an outward normal has a positive
        // dot product with the way from the centre to the triangle.
        Vec3 n = Vec3::cross(p1 - p0, p2 - p0);
        Vec3 centroid = (p0 + p1 + p2) / 3.0f;
        EXPECT_GT(Vec3::dot(n, centroid - center), 0) << GetParam().name << " triangle " << k / 3;
        for (const Vec3* p : {&p0, &p1, &p2}) {
            expectNear(c.closestPoint(*p), *p, 2e-3f);  // on or in the shape
            // The box is widened by kTol, since vertices on its faces may land just outside
            // through rounding.
            EXPECT_TRUE((Bounds{b.center, b.extents + Vec3(kTol, kTol, kTol)}.contains(*p)));
        }
    }
}

// A ray from outside towards the centre hits the surface; one from inside reports nothing.
TEST_P(ColliderGeometry, RayHitsFromOutsideOnly) {
    GameObject& g = object("Shape", {0, 2, 0});
    g.transform().setRotation(Quat::euler(0, 30, 0));
    Collider& c = GetParam().add(g);
    const Vec3 center = c.worldCenter();
    auto hit = c.raycast(center + Vec3(0, 0, -10), Vec3::forward(), 20);
    ASSERT_TRUE(hit) << GetParam().name;
    // The ray starts 10 m from the centre, so the surface must come sooner: 9.3 m for the sphere
    // of radius 0.7.
    EXPECT_LT(hit->distance, 10);
    // The normal has to face back against a ray that travels along +z.
    EXPECT_LT(hit->normal.z, 0);
    expectNear(c.closestPoint(hit->point), hit->point, 2e-3f);
    // A mesh has no inside, so the rule for rays that start inside is not asked of it.
    if (c.shapeKind() != ColliderShape::Mesh) {
        EXPECT_FALSE(c.raycast(center, Vec3::forward(), 20)) << GetParam().name;
    }
    EXPECT_FALSE(c.raycast(center + Vec3(0, 0, -10), Vec3::forward(), 5)) << "too short";
    EXPECT_FALSE(c.raycast(center + Vec3(0, 0, -10), Vec3::forward(), -1)) << "negative";
}

// Every shape's height span, over seeded turns, scales (some mirrored) and places, is the
// bottom and top of its bounds to the bit.
TEST_P(ColliderGeometry, VerticalSpanIsTheBoundsHeights) {
    GameObject& g = object("Shape", {0, 0, 0});
    Collider& c = GetParam().add(g);
    uint32_t seed = 7;
    auto next = [&seed] {  // in [-1, 1)
        // Unsigned arithmetic wraps by definition, which the generator relies on. The upper 24
        // bits fit a float exactly; dividing by 2^24 gives [0, 1), then doubling and subtracting 1
        // gives [-1, 1).
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24) * 2 - 1;
    };
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(i);
        g.transform().setPosition({next() * 50, next() * 20, next() * 50});
        g.transform().setRotation(Quat::euler(next() * 180, next() * 180, next() * 180));
        // The random factors stay between 0.2 and 1.8, so no axis collapses to zero; the mirrored
        // case comes from the fixed -1.5 on y in every fifth round.
        g.transform().setLocalScale(
            {1 + next() * 0.8f, i % 5 == 0 ? -1.5f : 1 + next() * 0.8f, 1 + next() * 0.8f});
        const Bounds b = c.bounds();
        float bottom = 0, top = 0;
        c.verticalSpan(bottom, top);
        // Comparing bits is stricter than comparing floats, which would accept -0 for +0.
        EXPECT_EQ(std::bit_cast<uint32_t>(bottom), std::bit_cast<uint32_t>(b.min().y));
        EXPECT_EQ(std::bit_cast<uint32_t>(top), std::bit_cast<uint32_t>(b.max().y));
    }
}

// The last lambda names each instance after its shape, so a failure reads as "capsule" and not as
// an index.
INSTANTIATE_TEST_SUITE_P(Shapes, ColliderGeometry,
                         ::testing::Values(ShapeCase{"box",
                                                     [](GameObject& g) -> Collider& {
                                                         auto& b = g.addComponent<BoxCollider>();
                                                         b.setSize({1, 0.5f, 2});
                                                         // Off centre on purpose to exercise the offset:
                                                         // under the x scale of 1.5 used above, the shape's
                                                         // centre lies 0.3 m along the object's turned x
                                                         // axis.
                                                         b.setCenter({0.2f, 0, 0});
                                                         return b;
                                                     }},
                                           ShapeCase{"sphere",
                                                     [](GameObject& g) -> Collider& {
                                                         auto& s = g.addComponent<SphereCollider>();
                                                         s.setRadius(0.7f);
                                                         return s;
                                                     }},
                                           ShapeCase{"capsule",
                                                     [](GameObject& g) -> Collider& {
                                                         auto& c =
                                                             g.addComponent<CapsuleCollider>();
                                                         c.setRadius(0.3f);
                                                         c.setHeight(1.8f);
                                                         // Half the height, which puts the capsule's lowest
                                                         // point at the object's origin while the scale is
                                                         // one.
                                                         c.setCenter({0, 0.9f, 0});
                                                         return c;
                                                     }},
                                           ShapeCase{"cylinder",
                                                     [](GameObject& g) -> Collider& {
                                                         auto& c =
                                                             g.addComponent<CylinderCollider>();
                                                         c.setRadius(0.4f);
                                                         c.setHeight(1.2f);
                                                         return c;
                                                     }},
                                           ShapeCase{"mesh",
                                                     [](GameObject& g) -> Collider& {
                                                         auto& m = g.addComponent<MeshCollider>();
                                                         std::vector<Vec3> v;
                                                         std::vector<int> i;
                                                         // The cube has its centre at the object's origin, as
                                                         // the check for outward faces needs.
                                                         cubeMesh(v, i);
                                                         m.setMesh(v, i);
                                                         return m;
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

using ColliderTest = PhysicsTestWorld;

TEST_F(ColliderTest, BoundsOfATurnedScaledBox) {
    // Size {2, 1, 1} under scale {1, 3, 1} gives half extents {1, 1.5, 0.5} before the turn.
    BoxCollider& b = box("Box", {1, 2, 3}, {2, 1, 1});
    b.transform().setRotation(Quat::euler(0, 90, 0));
    b.transform().setLocalScale({1, 3, 1});
    Bounds bounds = b.bounds();
    expectNear(bounds.center, {1, 2, 3});
    expectNear(bounds.extents, {0.5f, 1.5f, 1});  // x and z swap under the turn
    // Half extents are measured along the box's own axes, so the turn leaves them alone.
    expectNear(b.worldHalfExtents(), {1, 1.5f, 0.5f});
}

// Sizes and scale changed at run time rebuild the simulated shape.
TEST_F(ColliderTest, RunTimeSizeAndScaleChangesRebuildTheShape) {
    struct Case {
        const char* what;
        std::function<void(BoxCollider&)> change;
        float distance;  // from a ray 10 m above the box's centre
    };
    // Each distance is 10 minus the height of the box's top: 0.5 as built, 1.5 when 3 m tall, 1 +
    // 0.5 when raised by its centre, and 2 when scaled by 4.
    const Case cases[] = {
        {"as built", [](BoxCollider&) {}, 9.5f},
        {"taller",
         [](BoxCollider& b) {
             b.setSize({1, 3, 1});
         },
         8.5f},
        {"centre raised",
         [](BoxCollider& b) {
             b.setCenter({0, 1, 0});
         },
         8.5f},
        {"scaled",
         [](BoxCollider& b) {
             b.transform().setLocalScale({1, 4, 1});
         },
         8},
    };
    for (const Case& c : cases) {
        BoxCollider& b = box(c.what, {0, 0, 0});
        c.change(b);
        step();  // the scale is seen at the next step
        auto hit = world.raycast({0, 10, 0}, Vec3::down());
        ASSERT_TRUE(hit) << c.what;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.what;
        // The next case casts along the same line, so this box must be gone by then or the ray
        // could meet it first.
        engine.destroy(b.gameObject());
        step();
    }
}

TEST_F(ColliderTest, AScaledBodyRestsOnItsScaledShape) {
    floor();
    Rigidbody& rb = dynamicBox("Crate", {0, 3, 0});
    rb.transform().setLocalScale({2, 2, 2});
    step(150);
    // A unit cube scaled by 2 has a half height of 1, so its centre rests 1 m above the floor; an
    // unscaled shape would settle at 0.5.
    EXPECT_NEAR(rb.transform().position().y, 1, 0.03f);
}

TEST_F(ColliderTest, ClosestPointIsThePointInsideAndOnTheSurfaceOutside) {
    SphereCollider& s = sphere("S", {0, 0, 0}, 1);
    expectNear(s.closestPoint({0.2f, 0.1f, 0}), {0.2f, 0.1f, 0});
    expectNear(s.closestPoint({3, 0, 0}), {1, 0, 0});
    auto& cap = object("C", {5, 0, 0}).addComponent<CapsuleCollider>();
    cap.setRadius(0.5f);
    cap.setHeight(2);
    // The height of 2 includes both caps: the upper cap's centre is at 0.5, and the radius of 0.5
    // brings the top to 1.
    expectNear(cap.closestPoint({5, 4, 0}), {5, 1, 0});  // over the top cap
    // Height 0.2 is on the straight part, so the nearest point lies level with the query, one
    // radius from the axis.
    expectNear(cap.closestPoint({7, 0.2f, 0}), {5.5f, 0.2f, 0});
}

// Sizes of zero, below zero or NaN are raised to the minimum with a log line; the collider
// still works.
TEST_F(ColliderTest, BadSizesAreRaisedToTheMinimumWithALogLine) {
    // Zero, negative and NaN, one on each axis; all three become 0.001, hence half extents of
    // 0.0005.
    BoxCollider& b = box("Flat", {0, 0, 0}, {0, -1, std::nanf("")});
    expectNear(b.worldHalfExtents(), Vec3::one() * (Collider::kMinDimension * 0.5f), 1e-6f);
    EXPECT_TRUE(engine.log().contains("raised to"));
    SphereCollider& s = sphere("Tiny", {0, 5, 0}, -3);
    EXPECT_NEAR(s.worldRadius(), Collider::kMinDimension, 1e-6f);
    step();
    // This line runs through the centres of both tiny shapes.
    EXPECT_TRUE(world.raycast({0, 10, 0}, Vec3::down()));
}

TEST_F(ColliderTest, MeshDropsBadTrianglesWithALogLine) {
    auto& m = object("M", {0, 0, 0}).addComponent<MeshCollider>();
    // Read in threes: 0 1 2 is good, 0 1 9 is out of range, 0 1 3 uses the NaN vertex, 0 0 1 has
    // no area, and the last 2 is left without partners.
    m.setMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {std::nanf(""), 0, 0}},
              {0, 1, 2, 0, 1, 9, 0, 1, 3, 0, 0, 1, 2});
    EXPECT_EQ(m.triangleCount(), 1u);      // out of range, NaN, degenerate and a partial one gone
    m.setMesh(m.vertices(), m.indices());  // re-set to trigger the build log on a live one
    // The point is inside the surviving triangle, as 0.2 + 0.2 is below 1. There is no step()
    // before the ray: queries see a new mesh at once.
    EXPECT_TRUE(world.raycast({0.2f, 1, 0.2f}, Vec3::down()));
    // The only triangle names vertex 5 of three, so nothing is left to build, and the earlier
    // triangle must not linger for the ray below.
    m.setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 5});
    EXPECT_TRUE(engine.log().contains("bad triangles dropped"));
    EXPECT_FALSE(world.raycast({0.2f, 1, 0.2f}, Vec3::down()));
}

// Meshes are one-sided for rays: the back of a triangle lets rays through.
TEST_F(ColliderTest, MeshRaysSeeFrontFacesOnly) {
    auto& m = object("Ground", {0, 0, 0}).addComponent<MeshCollider>();
    // Clockwise seen from above: its front faces up.
    m.setMesh({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}}, {0, 1, 2, 0, 2, 3});
    auto down = world.raycast({0, 1, 0}, Vec3::down(), 5);
    ASSERT_TRUE(down);
    expectNear(down->normal, Vec3::up());
    // The quad is 1 m away, well within the 5 m, so only its facing can explain the miss.
    EXPECT_FALSE(world.raycast({0, -1, 0}, Vec3::up(), 5));
}

}  // namespace
}  // namespace engine
