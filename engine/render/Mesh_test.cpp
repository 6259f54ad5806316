#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace engine {
namespace {

struct PrimitiveCase {
    PrimitiveType type;
    Vec3 size;
    bool closed;  ///< a solid: every face points away from the centre
};

const PrimitiveCase kPrimitives[] = {
    {PrimitiveType::Box, {1, 1, 1}, true},      {PrimitiveType::Sphere, {1, 1, 1}, true},
    {PrimitiveType::Capsule, {1, 2, 1}, true},  {PrimitiveType::Cylinder, {1, 2, 1}, true},
    {PrimitiveType::Plane, {10, 0, 10}, false}, {PrimitiveType::Quad, {1, 1, 0}, false},
};

/// Every face of `m` turned along its normals (and away from the centre for a solid), every
/// normal of unit length.
void expectFacesOutwards(const Mesh& m, bool closed, const std::string& what) {
    const auto& p = m.positions();
    const auto& n = m.normals();
    const auto& idx = m.indices();
    for (size_t t = 0; t < idx.size(); t += 3) {
        const Vec3 &a = p[idx[t]], &b = p[idx[t + 1]], &cc = p[idx[t + 2]];
        // Clockwise seen from the front: in the left-handed world this cross product
        // points out of the front face.
        const Vec3 face = Vec3::cross(b - a, cc - a);
        const Vec3 centroid = (a + b + cc) / 3;
        EXPECT_GT(Vec3::dot(face, n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]]), 0)
            << what << " triangle " << t / 3;
        if (closed) {
            EXPECT_GT(Vec3::dot(face, centroid), 0) << what;
        }
    }
    for (const Vec3& v : n)
        EXPECT_NEAR(v.length(), 1, 1e-4f) << what;
}

TEST(Mesh, PrimitivesHaveTheirSizesAndFaceOutwards) {
    for (const PrimitiveCase& c : kPrimitives) {
        auto m = Mesh::primitive(c.type);
        ASSERT_TRUE(m);
        const Vec3 size = m->bounds().size();
        EXPECT_NEAR(size.x, c.size.x, 1e-4f) << int(c.type);
        EXPECT_NEAR(size.y, c.size.y, 1e-4f) << int(c.type);
        EXPECT_NEAR(size.z, c.size.z, 1e-4f) << int(c.type);
        EXPECT_NEAR(m->bounds().center.length(), 0, 1e-4f);
        ASSERT_GT(m->triangleCount(), 0u);
        expectFacesOutwards(*m, c.closed, "type " + std::to_string(int(c.type)));
    }
    EXPECT_EQ(Mesh::primitive(PrimitiveType::Box), Mesh::primitive(PrimitiveType::Box));
    // The plane faces up and the quad towards -Z (a camera looking along +Z sees it).
    EXPECT_EQ(Mesh::primitive(PrimitiveType::Plane)->normals()[0], Vec3::up());
    EXPECT_EQ(Mesh::primitive(PrimitiveType::Quad)->normals()[0], Vec3::back());
}

// Far copies of the round primitives: the same solid in fewer triangles, never outside the
// finest one's box (the renderer culls with it), and each drawn only where it is small.
TEST(Mesh, RoundPrimitivesCarryCoarserLevels) {
    struct LevelCase {
        PrimitiveType type;
        size_t triangles[3];  ///< finest first
    };
    const LevelCase cases[] = {
        {PrimitiveType::Sphere, {720, 168, 36}},
        {PrimitiveType::Capsule, {768, 192, 48}},
        {PrimitiveType::Cylinder, {96, 48, 24}},
    };
    for (const LevelCase& c : cases) {
        const auto finest = Mesh::primitive(c.type);
        const Aabb& box = finest->bounds();
        std::shared_ptr<const Mesh> at = finest;
        for (int level = 0; level < 3; ++level) {
            const std::string what =
                "type " + std::to_string(int(c.type)) + " level " + std::to_string(level);
            ASSERT_TRUE(at) << what;
            EXPECT_EQ(at->triangleCount(), c.triangles[level]) << what;
            expectFacesOutwards(*at, true, what);
            const Vec3 size = at->bounds().size();
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_LE(size[axis], box.size()[axis] + 1e-5f) << what;
                EXPECT_GE(size[axis], box.size()[axis] * 0.85f) << what;  // still the solid
            }
            EXPECT_EQ(at->coarser() != nullptr, level < 2) << what;
            at = at->coarser();
        }
    }
    for (PrimitiveType flat : {PrimitiveType::Box, PrimitiveType::Plane, PrimitiveType::Quad})
        EXPECT_FALSE(Mesh::primitive(flat)->coarser()) << int(flat);
    EXPECT_FALSE(Mesh::build(PrimitiveType::Sphere)->coarser());  // content's own copy
}

TEST(Mesh, LevelForPicksByPixelsAcross) {
    const auto sphere = Mesh::primitive(PrimitiveType::Sphere);
    const auto& middle = sphere->coarser();
    const auto& last = middle->coarser();
    struct PixelCase {
        float pixels;
        const Mesh* drawn;
    };
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    const PixelCase cases[] = {
        {1000, sphere.get()},
        {sphere->coarserBelow(), sphere.get()},  // the limit itself is still near
        {sphere->coarserBelow() - 0.01f, middle.get()},
        {middle->coarserBelow() - 0.01f, last.get()},
        {0, last.get()},
        {inf, sphere.get()},
        {nan, sphere.get()},  // an unknown size draws the finest
    };
    for (const PixelCase& c : cases)
        EXPECT_EQ(Mesh::levelFor(sphere, c.pixels).get(), c.drawn) << c.pixels;
    EXPECT_GT(sphere->coarserBelow(), middle->coarserBelow());
    const auto box = Mesh::primitive(PrimitiveType::Box);
    EXPECT_EQ(Mesh::levelFor(box, 0), box);
    EXPECT_FALSE(Mesh::levelFor(nullptr, 0));

    // New geometry drops the copies, which stood for the old one.
    Mesh mine = *sphere;
    ASSERT_TRUE(mine.coarser());
    mine.set({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2});
    EXPECT_FALSE(mine.coarser());
    EXPECT_EQ(Mesh::levelFor(std::make_shared<const Mesh>(mine), 0)->triangleCount(), 1u);
}

TEST(Mesh, SetDropsBrokenTrianglesAndFillsWhatIsMissing) {
    Mesh m;
    const uint64_t v0 = m.version();
    // Triangle 2 names vertex 9; the last two indices make no triangle.
    size_t dropped =
        m.set({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {0, 1, 2, 0, 2, 9, 0, 2, 3, 1, 2});
    EXPECT_EQ(dropped, 2u);
    EXPECT_EQ(m.triangleCount(), 2u);
    EXPECT_GT(m.version(), v0);
    ASSERT_EQ(m.normals().size(), 4u);
    EXPECT_NEAR(m.normals()[0].z, -1, 1e-5f);  // computed from the clockwise faces
    EXPECT_EQ(m.colors()[3], Color::white());
    EXPECT_EQ(m.uvs().size(), 4u);
    EXPECT_NEAR(m.bounds().size().x, 1, 1e-6f);

    Mesh empty;
    EXPECT_EQ(empty.set({}, {0, 1, 2}), 1u);
    EXPECT_EQ(empty.bounds().size(), Vec3::zero());
}

TEST(Mesh, CombinePlacesAndTintsItsParts) {
    auto box = Mesh::primitive(PrimitiveType::Box);
    auto combined = Mesh::combine({
        {box, Mat4::translation({3, 0, 0}), Color::red()},
        {box, Mat4::trs({-3, 0, 0}, Quat::identity(), {1, 4, 1}), Color::blue()},
        {nullptr, Mat4(), Color::white()},
    });
    EXPECT_EQ(combined->vertexCount(), box->vertexCount() * 2);
    EXPECT_EQ(combined->triangleCount(), box->triangleCount() * 2);
    EXPECT_NEAR(combined->bounds().size().x, 7, 1e-4f);
    EXPECT_NEAR(combined->bounds().size().y, 4, 1e-4f);
    EXPECT_EQ(combined->colors().front(), Color::red());
    EXPECT_EQ(combined->colors().back(), Color::blue());
    for (const Vec3& n : combined->normals())
        EXPECT_NEAR(n.length(), 1, 1e-4f);  // the stretched part keeps unit normals
}

}  // namespace
}  // namespace engine
