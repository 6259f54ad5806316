#include "engine/render/DrawList2D.h"

#include <gtest/gtest.h>

#include "engine/render/WorldDrawList.h"

namespace engine {
namespace {

TEST(DrawList2D, QuadCornersAndUvsFollowTheScreenOrigin) {
    DrawList2D list;
    // Corners given in either order describe the same quad.
    list.addQuad(nullptr, {30, 40}, {10, 20}, {0.25f, 0.5f}, {0.75f, 1}, Color::red());
    ASSERT_EQ(list.vertices().size(), 4u);
    ASSERT_EQ(list.indices().size(), 6u);
    const auto& v = list.vertices();
    // Top left carries uv0: the top of the screen is the larger y.
    EXPECT_EQ(v[0].position, (Vec2{10, 40}));
    EXPECT_EQ(v[0].uv, (Vec2{0.25f, 0.5f}));
    EXPECT_EQ(v[2].position, (Vec2{30, 20}));
    EXPECT_EQ(v[2].uv, (Vec2{0.75f, 1}));
    EXPECT_EQ(v[3].color, Color::red());
}

TEST(DrawList2D, BatchesByTextureAndClip) {
    auto a = std::make_shared<Texture>(1, 1), b = std::make_shared<Texture>(1, 1);
    ClipRect clip{0, 0, 100, 100};
    DrawList2D list;
    list.addQuad(a, {0, 0}, {1, 1}, {0, 0}, {1, 1}, Color::white());
    list.addQuad(a, {2, 0}, {3, 1}, {0, 0}, {1, 1}, Color::white());
    list.addQuad(b, {0, 0}, {1, 1}, {0, 0}, {1, 1}, Color::white());
    list.addQuad(b, {0, 0}, {1, 1}, {0, 0}, {1, 1}, Color::white(), clip);
    list.addQuad(a, {0, 0}, {1, 1}, {0, 0}, {1, 1}, Color::white(), clip);
    ASSERT_EQ(list.commands().size(), 4u);
    EXPECT_EQ(list.commands()[0].indexCount, 12u);
    EXPECT_EQ(list.commands()[1].firstIndex, 12u);
    EXPECT_EQ(list.commands()[2].clip.width, 100);
    EXPECT_EQ(list.commands()[3].texture, a);
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.vertices().empty());
}

TEST(DrawList2D, NothingToDrawAddsNothing) {
    DrawList2D list;
    const float nan = std::nanf("");
    list.addQuad(nullptr, {5, 5}, {5, 9}, {}, {1, 1}, Color::white());  // zero width
    list.addQuad(nullptr, {0, 0}, {nan, 1}, {}, {1, 1}, Color::white());
    list.addQuad(nullptr, {0, 0}, {1, 1}, {}, {1, 1}, Color::white(), ClipRect{0, 0, 0, 10});
    list.addTriangles(nullptr, {{}, {}, {}}, {0, 1, 2}, ClipRect{0, 0, 10, -1});
    list.addTriangles(nullptr, {}, {0, 1, 2});
    EXPECT_TRUE(list.empty());
}

TEST(DrawList2D, TrianglesKeepWholeValidOnesRelativeToTheirVertices) {
    DrawList2D list;
    list.addQuad(nullptr, {0, 0}, {1, 1}, {}, {1, 1}, Color::white());
    std::vector<Vertex2D> verts(3);
    // The second triangle names a vertex that does not exist; the trailing pair is partial.
    list.addTriangles(nullptr, verts, {0, 1, 2, 0, 1, 7, 2, 1});
    ASSERT_EQ(list.commands().size(), 1u);  // same texture and clip: one batch
    EXPECT_EQ(list.commands()[0].indexCount, 9u);
    EXPECT_EQ(list.indices().size(), 9u);
    EXPECT_EQ(list.indices()[6], 4u);  // offset past the quad's four vertices
    EXPECT_EQ(list.vertices().size(), 7u);
}

TEST(WorldDrawList, BreaksBatchesOnRequestAndDropsBadTriangles) {
    WorldDrawList list;
    const Vec3 quad[4] = {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}};
    list.addQuad(nullptr, quad, {0, 0}, {1, 1}, Color::white());
    list.addQuad(nullptr, quad, {0, 0}, {1, 1}, Color::white());
    EXPECT_EQ(list.commands().size(), 1u);
    list.breakBatch();
    list.addQuad(nullptr, quad, {0, 0}, {1, 1}, Color::white());
    list.addQuad(nullptr, quad, {0, 0}, {1, 1}, Color::white(), BlendMode::Additive);
    ASSERT_EQ(list.commands().size(), 3u);
    EXPECT_EQ(list.commands()[1].indexCount, 6u);
    EXPECT_EQ(list.commands()[2].blend, BlendMode::Additive);
    list.addTriangles(nullptr, {{}, {}}, {0, 1, 2});
    EXPECT_EQ(list.commands().size(), 3u);
    // Quads wind clockwise seen from their front, like every mesh.
    const auto& v = list.vertices();
    const auto& i = list.indices();
    Vec3 n = Vec3::cross(v[i[1]].position - v[i[0]].position, v[i[2]].position - v[i[0]].position);
    EXPECT_LT(n.z, 0);  // this quad faces -Z, towards a camera looking along +Z
}

}  // namespace
}  // namespace engine
