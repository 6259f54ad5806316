#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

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
        const auto& p = m->positions();
        const auto& n = m->normals();
        const auto& idx = m->indices();
        for (size_t t = 0; t < idx.size(); t += 3) {
            const Vec3 &a = p[idx[t]], &b = p[idx[t + 1]], &cc = p[idx[t + 2]];
            // Clockwise seen from the front: in the left-handed world this cross product
            // points out of the front face.
            const Vec3 face = Vec3::cross(b - a, cc - a);
            const Vec3 centroid = (a + b + cc) / 3;
            EXPECT_GT(Vec3::dot(face, n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]]), 0)
                << "type " << int(c.type) << " triangle " << t / 3;
            if (c.closed) {
                EXPECT_GT(Vec3::dot(face, centroid), 0) << int(c.type);
            }
        }
        for (const Vec3& v : n)
            EXPECT_NEAR(v.length(), 1, 1e-4f);
    }
    EXPECT_EQ(Mesh::primitive(PrimitiveType::Box), Mesh::primitive(PrimitiveType::Box));
    // The plane faces up and the quad towards -Z (a camera looking along +Z sees it).
    EXPECT_EQ(Mesh::primitive(PrimitiveType::Plane)->normals()[0], Vec3::up());
    EXPECT_EQ(Mesh::primitive(PrimitiveType::Quad)->normals()[0], Vec3::back());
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
