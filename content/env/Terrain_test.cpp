// The terrain: the height query against the drawn mesh and the collider, pads and troughs,
// chunking, and bad shapes.
#include "content/env/Terrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "content/testing/GameTest.h"
#include "engine/nav/NavStatic.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"

namespace content::env {
namespace {

using engine::Vec2;
using engine::Vec3;

// This pad's blend ends at x = -8 + 4 + 4 = 0, just where the square pad's begins (9 - 5 - 4), so
// neither alters the other's ground.
constexpr TerrainPad kRound{TerrainPad::Shape::Circle, {-8, -8}, {4, 4}, 3, 4};
constexpr TerrainPad kSquare{TerrainPad::Shape::Rectangle, {9, 8}, {5, 3}, -1, 4};

/// 40 m of steep hills in 20 cells, chunks of 6 cells (the last one 2), two pads.
TerrainShape smallShape() {
    TerrainShape t;
    t.size = 40;
    t.cell = 2;
    t.chunkCells = 6;
    t.seed = 3;
    t.hillHeight = 8;
    t.hillSpan = 12;
    t.pads = {kRound, kSquare};
    return t;
}

/// Points off the grid lines, on both sides of cell diagonals, on edges and corners.
const std::vector<Vec2> kSamples{{0.3f, 0.7f},   {0.7f, 0.3f},   {-13.1f, 5.9f}, {17.5f, -3.25f},
                                 {-20, -20},     {20, 20},       {19.99f, -7},   {-1, 1},
                                 {6.01f, 5.99f}, {-5.5f, -15.2f}};

/// Height of the drawn chunk triangle under (x, z), found by search over the meshes.
std::optional<float> meshHeight(const engine::GameObject& terrain, float x, float z) {
    // Works from the stored vertices and indices alone, without heightAt, so that the two can be
    // compared. Every child must carry a MeshRenderer with a mesh.
    for (size_t i = 0; i < terrain.childCount(); ++i) {
        const auto* r = terrain.child(i)->getComponent<engine::MeshRenderer>();
        const auto& p = r->mesh->positions();
        const auto& idx = r->mesh->indices();
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            const Vec3 a = p[idx[t]], b = p[idx[t + 1]], c = p[idx[t + 2]];
            // Barycentric weights in plan view.
            const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
            // d is twice the triangle's signed area in plan. It is not zero here, as each triangle
            // is half a grid cell.
            const float wa = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
            const float wb = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
            const float wc = 1 - wa - wb;
            // The small negative margin lets a point on an edge or corner, such as (20, 20), match
            // despite rounding. Triangles that meet there share its height, so the first match
            // will do.
            constexpr float kIn = -1e-5f;
            if (wa >= kIn && wb >= kIn && wc >= kIn) return wa * a.y + wb * b.y + wc * c.y;
        }
    }
    return std::nullopt;
}

class TerrainTest : public testing::GameTest {};

TEST_F(TerrainTest, HeightQueryMatchesTheDrawnMeshAndTheCollider) {
    const Terrain terrain(smallShape());
    engine::GameObject* root = nullptr;
    ASSERT_TRUE(scene([&](engine::Scene& s) { root = &terrain.build(s); }));
    ASSERT_NE(root, nullptr);
    auto& physics = *engine.system<engine::PhysicsWorld>();
    for (const Vec2& p : kSamples) {
        SCOPED_TRACE(::testing::Message() << "at " << p.x << ", " << p.y);
        const float h = terrain.heightAt(p.x, p.y);
        const auto drawn = meshHeight(*root, p.x, p.y);
        ASSERT_TRUE(drawn.has_value());
        EXPECT_NEAR(*drawn, h, 1e-3f);
        // Inside by a hair: a ray straight down the outer border can slip past its edge.
        const float x = std::clamp(p.x, -19.99f, 19.99f), z = std::clamp(p.y, -19.99f, 19.99f);
        // The ray uses the clamped x and z, so the height is asked for again at that spot instead
        // of reusing h.
        const auto hit = physics.raycast({x, 50, z}, Vec3::down(), 100);
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->point.y, terrain.heightAt(x, z), 1e-2f);
        EXPECT_EQ(hit->tag, "Grass");
        // On a cell's diagonal either triangle may answer for the normal.
        const float u = std::fmod(x + 20, 2) / 2, v = std::fmod(z + 20, 2) / 2;
        if (std::abs(u - v) > 0.01f) {
            // A dot product of 0.999 allows about 2.6 degrees between the two normals.
            EXPECT_GT(Vec3::dot(hit->normal, terrain.normalAt(x, z)), 0.999f);
        }
    }
}

TEST_F(TerrainTest, ChunksCoverTheGridOnceAndTheWholeIsNavigationStatic) {
    const Terrain terrain(smallShape());
    engine::GameObject* root = nullptr;
    ASSERT_TRUE(scene([&](engine::Scene& s) { root = &terrain.build(s); }));
    EXPECT_NE(root->getComponent<engine::NavStatic>(), nullptr);
    ASSERT_EQ(root->childCount(), 16u);  // 20 cells in chunks of 6: 4 a side
    size_t drawn = 0, solid = 0;
    for (size_t i = 0; i < root->childCount(); ++i) {
        const engine::GameObject* chunk = root->child(i);
        drawn += chunk->getComponent<engine::MeshRenderer>()->mesh->triangleCount();
        solid += chunk->getComponent<engine::MeshCollider>()->triangleCount();
    }
    // Two triangles a cell make 800. A cell left out, or one built by two neighbouring chunks,
    // would change the sum.
    EXPECT_EQ(drawn, 2u * 20 * 20);
    EXPECT_EQ(solid, drawn);
    // The far corner chunk, which holds just 2 by 2 cells.
    EXPECT_NE(engine.find("Terrain/Chunk 3,3"), nullptr);
}

TEST(Terrain, PadsAreFlatAtTheirHeightAndBlendOutside) {
    const Terrain terrain(smallShape());
    // The same hills with no pads, for comparing the ground beyond a blend.
    TerrainShape bare = smallShape();
    bare.pads.clear();
    for (const TerrainPad& pad : {kRound, kSquare}) {
        // Grid points a cell inside the edge: every triangle touching them lies on the pad.
        const float rx = pad.size.x - terrain.cell(),
                    rz = (pad.shape == TerrainPad::Shape::Circle ? pad.size.x : pad.size.y) -
                         terrain.cell();
        for (float dx : {-1.f, -0.5f, 0.f, 0.5f, 1.f})
            for (float dz : {-1.f, 0.f, 1.f}) {
                // The factor 0.7 keeps the diagonal samples inside the round pad: its reduced
                // radius is 4 - 2 = 2 m, and an offset of (1.4, 1.4) lies 1.98 m from the centre.
                const float x = pad.centre.x + dx * rx * 0.7f, z = pad.centre.y + dz * rz * 0.7f;
                EXPECT_FLOAT_EQ(terrain.heightAt(x, z), pad.height) << x << ", " << z;
                EXPECT_LT(terrain.slopeAt(x, z), 0.01f);
            }
        // Beyond the blend the pad changes nothing.
        const float farX = pad.centre.x + pad.size.x + pad.blend + 0.01f;
        // farX comes to 0.01 for the round pad and 18.01 for the square one, so both are compared.
        // The guard would skip a pad whose blend ran past the terrain's edge at 20 m.
        if (std::abs(farX) < 20) {
            // Compared on the unsampled shape, so interpolation between grid points plays no part.
            EXPECT_FLOAT_EQ(Terrain::shapeHeight(terrain.shape(), farX, pad.centre.y),
                            Terrain::shapeHeight(bare, farX, pad.centre.y));
        }
    }
}

TEST(Terrain, TroughsCutBedsAndValleysAndSkipAShortCourse) {
    TerrainShape t;
    t.size = 100;
    t.hillHeight = 0;  // level ground at base
    t.base = 2;
    // The second course has a single point and must cut nothing.
    t.troughs = {{.course = {{-50, 0}, {50, 0}}, .depth = 3, .bed = 4, .bank = 2},
                 {.course = {{0, 30}}, .depth = 9}};
    const Terrain terrain(t);
    // The bed lies at 2 - 3 = -1 as far as 4 m out. At z = 5 the bank is half climbed, so the
    // height is -1 + 1.5 = 0.5, and past 6 m the ground is back at 2. The sample at z = 30 is 10 m
    // from the one-point course, well within its default 30 m bank, so a height of 2 shows that
    // trough was skipped.
    struct Case {
        float z, height;
    } const cases[] = {{0, -1}, {3.9f, -1}, {-3.9f, -1}, {5, 0.5f}, {6.5f, 2}, {30, 2}};
    for (const Case& c : cases)
        EXPECT_NEAR(Terrain::shapeHeight(t, 10, c.z), c.height, 1e-4f) << "z " << c.z;
    EXPECT_FLOAT_EQ(terrain.heightAt(10, 0), -1);  // the bed is flat on the grid too
}

TEST(Terrain, HeightOffTheTerrainIsTheNearestEdgesAndNonFiniteIsBase) {
    const Terrain terrain(smallShape());
    EXPECT_FALSE(terrain.contains(25, 0));
    // The half size is 20, so x = 25 is answered at x = 20 while z stays as given.
    EXPECT_FLOAT_EQ(terrain.heightAt(25, 3), terrain.heightAt(20, 3));
    EXPECT_FLOAT_EQ(terrain.heightAt(-90, -90), terrain.heightAt(-20, -20));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The expected 0 is the default base, which smallShape leaves alone.
    EXPECT_FLOAT_EQ(terrain.heightAt(nan, 0), 0);
    EXPECT_EQ(terrain.normalAt(0, nan), Vec3::up());
}

TEST(Terrain, AnOffCentreTerrainAnswersAtItsOwnPlace) {
    TerrainShape moved = smallShape();
    // The ground now spans x 580 to 620 and z -320 to -280. The pads keep their world positions
    // near the origin, so this is bare hills.
    moved.centre = {600, -300};
    const Terrain away(moved);
    EXPECT_TRUE(away.contains(615, -285));
    EXPECT_FALSE(away.contains(0, 0));
    // Offsets of 10, -18 and 20 m from the centre are whole 2 m cells, where the mesh height is a
    // sample of the shape. Between vertices the two would differ.
    for (const Vec2 p : {Vec2{610, -290}, Vec2{582, -318}, Vec2{620, -280}})
        EXPECT_NEAR(away.heightAt(p.x, p.y), Terrain::shapeHeight(moved, p.x, p.y), 1e-4f)
            << p.x << ", " << p.y;  // grid vertices
    EXPECT_FLOAT_EQ(away.heightAt(700, -290), away.heightAt(620, -290));
}

TEST_F(TerrainTest, BadShapesFallBackWithOneLogLine) {
    struct Case {
        float size, cell;
        int cells;
        const char* line;
    } const cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), 2, 150, "not a positive number"},
        {100, -1, 150, "not a positive number"},
        {5000, 0.5f, TerrainShape::kMaxCellsPerSide, nullptr},
    };
    // One bad value resets both: the second case has a valid size of 100, yet expects the default
    // 300 m and 300 / 2 = 150 cells. The third would need 10000 cells a side; it keeps its 5000 m
    // and gets 1024 wider cells.
    for (const Case& c : cases) {
        TerrainShape t;
        t.size = c.size;
        t.cell = c.cell;
        // Larger chunks keep the builds small: 150 cells make 3 chunks a side, 9 in all, where the
        // default of 25 cells would make 36.
        t.chunkCells = 64;
        const Terrain terrain(t);
        EXPECT_EQ(terrain.cellsPerSide(), c.cells);
        EXPECT_FLOAT_EQ(terrain.halfSize() * 2, std::isfinite(c.size) && c.cell > 0 ? c.size : 300);
        EXPECT_TRUE(std::isfinite(terrain.heightAt(1, 1)));
        // This case has no expected line either, so it must leave before the log check below.
        if (c.cells == TerrainShape::kMaxCellsPerSide) continue;  // a million vertices to build
        ASSERT_TRUE(scene([&](engine::Scene& s) { terrain.build(s); }));
        // The constructor only notes the correction; the line is logged by build, so the check has
        // to come after it.
        EXPECT_TRUE(engine.log().contains(c.line)) << c.line;
    }
}

}  // namespace
}  // namespace content::env
