/*
 * Bakes small scenes in a real engine and checks what NavWorld then answers: sampled positions,
 * paths, rays, edges, debug lines and bake counts. Most tests load a scene by name, which bakes
 * its mesh or takes it from the cache, and then query the result. Expected positions follow from
 * the scene's sizes and the agent radius, with tolerances for the bake's rounding. Tests that need
 * special geometry register their own scene first, since a scene must be known before it is
 * loaded.
 */
#include "engine/nav/NavWorld.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/nav/NavStatic.h"
#include "engine/nav/NavTestScenes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/DebugLine.h"

namespace engine {
namespace {

struct NavWorldTest : ::testing::Test {
    Engine engine;
    // Built from engine, so it has to stay declared after it: members are initialised in order of
    // declaration.
    NavWorld& nav = engine.addSystem<NavWorld>(engine);

    // Runs before each test body on a fresh fixture, so bake counts start anew and no scene is
    // loaded yet. The gap builder takes a second argument and returns its link, so it is wrapped
    // in a lambda.
    void SetUp() override {
        engine.log().setEcho(false);
        nav.useBakeStore({});  // the bakes counted here are this engine's own
        engine.scenes().add("Walled", navtest::walled);
        engine.scenes().add("Island", navtest::island);
        engine.scenes().add("Gap", [](Scene& s) { navtest::gap(s); });
        engine.scenes().add("Empty", [](Scene& s) { s.create("Nothing"); });
    }
    // ASSERT_TRUE returns without a value, so this must stay void. A failure ends load() only; the
    // calling test runs on.
    void load(const char* scene) { ASSERT_TRUE(engine.loadSceneNow(scene)); }
};

TEST_F(NavWorldTest, MeshLeavesObstaclesAndTheirMarginOut) {
    load("Walled");
    ASSERT_TRUE(nav.hasMesh());
    // Open floor is on the mesh where it is asked for.
    auto open = nav.samplePosition({-8, 0, 5}, 0.5f);
    ASSERT_TRUE(open);
    EXPECT_NEAR(open->position.x, -8, 0.05f);
    EXPECT_NEAR(open->position.z, 5, 0.05f);
    EXPECT_NEAR(open->position.y, 0, 0.25f);
    // Inside the wall there is no mesh; the nearest is beyond its face plus the agent radius.
    EXPECT_FALSE(nav.samplePosition({0, 0, 0}, 0.5f));
    // The bound is half the wall's width plus the agent radius less a tolerance: 0.5 + 0.4 - 0.1 =
    // 0.8 m. The point is as near to one face as to the other, so the sign of x is left open.
    auto side = nav.samplePosition({0, 0, 0}, 2.0f);
    ASSERT_TRUE(side);
    EXPECT_GE(std::fabs(side->position.x), 0.5f + 0.4f - 0.1f);
    // The wall's top (1 m wide, 2 m up) is too narrow once the agent radius is taken off.
    EXPECT_FALSE(nav.samplePosition({0, 2, 5}, 0.3f));
}

// Straight through the wall would be 20 m, while going round an end takes at least 36.7 m, so the
// length bound of about 36.2 m cannot be met by a path that ignores the wall. Either end will do,
// hence the absolute z.
TEST_F(NavWorldTest, PathGoesRoundTheWall) {
    load("Walled");
    NavMeshPath path;
    ASSERT_TRUE(nav.calculatePath({-10, 0, 0}, {10, 0, 0}, path));
    EXPECT_EQ(path.status(), NavPathStatus::Complete);
    // The start, at least one bend and the goal.
    ASSERT_GE(path.corners().size(), 3u);
    EXPECT_NEAR(path.corners().front().x, -10, 0.05f);
    EXPECT_NEAR(path.corners().back().x, 10, 0.05f);
    // Round an end of the wall: past |z| = 15 plus the radius, so at least 2 x hypot(10, 15).
    EXPECT_GT(path.length(), 2 * std::hypot(10.0f, 15.4f) - 0.5f);
    bool passesEnd = false;
    for (const Vec3& c : path.corners())
        passesEnd = passesEnd || std::fabs(c.z) > 15.3f;
    EXPECT_TRUE(passesEnd);
}

// The cases follow the branches of plan(): goal found in the small box, found there but not
// reachable, found only in the wide box, and not found at all.
TEST_F(NavWorldTest, PathStatusByWhereTheGoalIs) {
    load("Island");
    struct Case {
        const char* what;
        Vec3 goal;
        bool found;
        NavPathStatus status;
    };
    const Case cases[] = {
        {"on the floor", {10, 0, -10}, true, NavPathStatus::Complete},
        {"near the floor (within the on-mesh box)", {10, 1.5f, -10}, true, NavPathStatus::Complete},
        {"on a block out of reach", {12, 3, 12}, true, NavPathStatus::Partial},
        {"off the floor, mesh within 10 m", {25, 0, 0}, true, NavPathStatus::Partial},
        {"far from any mesh", {100, 0, 100}, false, NavPathStatus::Invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshPath path;
        EXPECT_EQ(nav.calculatePath({-10, 0, -10}, c.goal, path), c.found);
        EXPECT_EQ(path.status(), c.status);
        // Corners are there exactly when a path was found, a partial one included.
        EXPECT_EQ(path.corners().empty(), !c.found);
    }
    // A partial path ends at the reachable point nearest the goal, on the floor.
    NavMeshPath path;
    // The goal is 5.4 m from the mesh, too far for the small box, so the wide one supplies the end
    // point near x = 19.6.
    ASSERT_TRUE(nav.calculatePath({-10, 0, -10}, {25, 0, 0}, path));
    EXPECT_NEAR(path.corners().back().x, 19.6f, 0.35f);
    EXPECT_NEAR(path.corners().back().y, 0, 0.25f);
}

// The two starts fail at different steps: the first is finite but has no polygon near it, the
// second is stopped by the finiteness check, which is what writes the log line.
TEST_F(NavWorldTest, PathFromOffTheMeshIsInvalid) {
    load("Walled");
    NavMeshPath path;
    EXPECT_FALSE(nav.calculatePath({100, 0, 0}, {10, 0, 0}, path));
    EXPECT_EQ(path.status(), NavPathStatus::Invalid);
    EXPECT_FALSE(nav.calculatePath({NAN, 0, 0}, {10, 0, 0}, path));
    EXPECT_TRUE(engine.log().contains("not a finite point"));
}

TEST_F(NavWorldTest, RaycastStopsAtTheWallAndPassesInTheOpen) {
    load("Walled");
    auto hit = nav.raycast({-10, 0, 0}, {10, 0, 0});
    ASSERT_TRUE(hit);
    // The mesh ends at 0.5 + 0.4 = 0.9 m from the wall's middle, so a ray from x = -10 stops after
    // 9.1 m. The normal points back towards the start.
    EXPECT_NEAR(hit->position.x, -0.9f, 0.2f);
    EXPECT_NEAR(hit->normal.x, -1, 0.1f);
    EXPECT_NEAR(hit->distance, 9.1f, 0.2f);
    // Runs parallel to the wall and reaches its end, which raycast() reports as an empty result.
    EXPECT_FALSE(nav.raycast({-10, 0, 0}, {-10, 0, 10}));
    // A start off the mesh is blocked where it is.
    auto off = nav.raycast({100, 0, 0}, {10, 0, 0});
    ASSERT_TRUE(off);
    EXPECT_FLOAT_EQ(off->distance, 0);
}

TEST_F(NavWorldTest, ClosestEdgeAndSampleLimits) {
    load("Walled");
    // From x = -3 the mesh edge at -0.9 is 2.1 m away: in range by default, but beyond the 1 m
    // limit asked for further down.
    auto edge = nav.findClosestEdge({-3, 0, 0});
    ASSERT_TRUE(edge);
    EXPECT_NEAR(edge->position.x, -0.9f, 0.2f);
    EXPECT_NEAR(edge->distance, 2.1f, 0.2f);
    EXPECT_FALSE(nav.findClosestEdge({-3, 0, 0}, 1.0f));
    EXPECT_FALSE(nav.samplePosition({-8, 0, 5}, 0));
    // NaN compares false with everything, so it fails the "greater than 0" test just as 0 does.
    EXPECT_FALSE(nav.samplePosition({-8, 0, 5}, NAN));
    // The floor is 5 m below the point: out of reach at 1 m, within reach at 6 m.
    EXPECT_FALSE(nav.samplePosition({-8, 5, 5}, 1.0f));
    EXPECT_TRUE(nav.samplePosition({-8, 5, 5}, 6.0f));
}

TEST_F(NavWorldTest, SceneWithoutWalkableGeometryGivesAnEmptyMeshAndOneLogLine) {
    load("Empty");
    EXPECT_FALSE(nav.hasMesh());
    // Counted rather than searched for once, so a message repeated during the same load would fail
    // the test.
    size_t lines = 0;
    for (const auto& l : engine.log().last(Log::kRingLines))
        lines += l.text.find("no walkable geometry") != std::string::npos;
    EXPECT_EQ(lines, 1u);
    NavMeshPath path;
    EXPECT_FALSE(nav.calculatePath({0, 0, 0}, {1, 0, 0}, path));
    EXPECT_FALSE(nav.samplePosition({0, 0, 0}, 5));
    EXPECT_FALSE(nav.findClosestEdge({0, 0, 0}));
    std::vector<DebugLine> lines2;
    // Switched on so that the empty result comes from the lack of a mesh and not from the drawing
    // being off.
    nav.setDebugDraw(true);
    nav.debugLines(lines2);
    EXPECT_TRUE(lines2.empty());
}

// Unlike the empty scene, this one has geometry, but the slope is too steep and the box is marked
// not walkable. The test therefore checks the level of the line as well as its text.
TEST_F(NavWorldTest, GeometryWithNothingWalkableIsWarnedAbout) {
    engine.scenes().add("Steep", [](Scene& s) {
        GameObject& g = s.create("Slope");
        g.addComponent<NavMeshSource>().addQuad({}, 10, 10);
        g.transform().setEulerAngles({60, 0, 0});  // steeper than the 45 degree limit
        navtest::box(s, 20, 0, {5, 1, 5}, NavArea::NotWalkable);
    });
    load("Steep");
    EXPECT_FALSE(nav.hasMesh());
    bool warned = false;
    for (const auto& l : engine.log().last(Log::kRingLines))
        warned = warned || (l.level == Log::Level::Warning &&
                            l.text.find("no walkable geometry") != std::string::npos);
    EXPECT_TRUE(warned);
}

// The expected count goes 1 for Walled, 2 for Island, still 2 for Walled again, 3 with the wider
// radius and 4 once the cache is cleared. Each change is followed by a load before the count is
// read.
TEST_F(NavWorldTest, ReloadingTheSameSceneUsesTheCachedBake) {
    load("Walled");
    EXPECT_EQ(nav.bakesRun(), 1);
    EXPECT_FALSE(nav.lastBakeFromCache());
    const int polys = nav.polygonCount();
    load("Island");
    EXPECT_EQ(nav.bakesRun(), 2);
    load("Walled");
    EXPECT_EQ(nav.bakesRun(), 2);
    EXPECT_TRUE(nav.lastBakeFromCache());
    EXPECT_EQ(nav.polygonCount(), polys);
    NavMeshPath path;
    // A path on the reloaded mesh shows that the cached data can be searched, not just that its
    // polygon count agrees.
    EXPECT_TRUE(nav.calculatePath({-10, 0, 0}, {10, 0, 0}, path));
    // Changed settings are a different bake.
    NavBakeSettings wide = nav.settings();
    wide.agentRadius = 0.8f;
    nav.setSettings(wide);
    load("Walled");
    EXPECT_EQ(nav.bakesRun(), 3);
    nav.clearCache();
    load("Walled");
    EXPECT_EQ(nav.bakesRun(), 4);
}

TEST_F(NavWorldTest, SameNameWithOtherGeometryBakesAgain) {
    // Captured by reference, so the builder sees the new value at the second load; it must outlive
    // both loads.
    bool withBlock = false;
    engine.scenes().add("Changing", [&](Scene& s) {
        navtest::walled(s);
        if (withBlock) navtest::box(s, -10, 10, {3, 2, 3});
    });
    load("Changing");
    withBlock = true;
    load("Changing");
    EXPECT_EQ(nav.bakesRun(), 2);
    // The middle of the new block: mesh here would mean the first bake was used again for the same
    // name.
    EXPECT_FALSE(nav.samplePosition({-10, 0, 10}, 0.5f));
}

// One block is off through its inactive parent, the other through its own disabled component. Had
// the first been baked, the nearest floor would be about 1.5 + 0.4 = 1.9 m from its centre, far
// beyond the 0.3 m searched.
TEST_F(NavWorldTest, InactiveAndDisabledSourcesAreLeftOut) {
    engine.scenes().add("Hidden", [](Scene& s) {
        navtest::walled(s);
        GameObject& parent = s.create("Off");
        parent.setActive(false);
        GameObject& child = s.create("Block", &parent);
        child.addComponent<NavMeshSource>().addBox({-10, 1, 10}, {3, 2, 3});
        navtest::box(s, 10, 10, {3, 2, 3}).getComponent<NavMeshSource>()->setEnabled(false);
    });
    load("Hidden");
    EXPECT_TRUE(nav.samplePosition({-10, 0, 10}, 0.3f));
    EXPECT_TRUE(nav.samplePosition({10, 0, 10}, 0.3f));
}

TEST_F(NavWorldTest, NavStaticTakesColliderTrianglesWithItsArea) {
    // Colliders stand in here for the physics module: each "Crate" is a 5 x 2 x 5 m box.
    nav.setColliderTriangles([](const GameObject& g, std::vector<Vec3>& v, std::vector<int>& i) {
        // Other objects leave both lists untouched and so add no triangles.
        if (g.name() != "Crate") return;
        // Serves only to build the box's vertices and indices; it is attached to no object.
        NavMeshSource box;
        box.addBox(g.transform().position(), {5, 2, 5});
        v = box.vertices;
        i = box.indices;
    });
    engine.scenes().add("Crates", [](Scene& s) {
        navtest::floor(s, 30);
        GameObject& walk = s.create("Walk");
        // The mark sits on the parent and the crate is its child, so this also checks that
        // NavStatic covers the objects below it and hands them its area.
        walk.addComponent<NavStatic>();
        GameObject& a = s.create("Crate", &walk);
        a.transform().setPosition({-6, 1, 0});
        GameObject& block = s.create("Block");
        block.addComponent<NavStatic>().area = NavArea::NotWalkable;
        GameObject& b = s.create("Crate", &block);
        b.transform().setPosition({6, 1, 0});
        GameObject& c = s.create("Crate");  // not marked: not baked
        c.transform().setPosition({0, 1, 8});
    });
    load("Crates");
    // Both marked crates take the floor out from under them, whatever their area; the areas differ
    // only in what happens on top.
    EXPECT_FALSE(nav.samplePosition({-6, 0, 0}, 0.5f));
    EXPECT_FALSE(nav.samplePosition({6, 0, 0}, 0.5f));
    EXPECT_TRUE(nav.samplePosition({0, 0, 8}, 0.3f));
    // The walkable crate's top is mesh, the blocking one's is not.
    EXPECT_TRUE(nav.samplePosition({-6, 2, 0}, 0.3f));
    EXPECT_FALSE(nav.samplePosition({6, 2, 0}, 0.5f));
}

TEST_F(NavWorldTest, NavStaticBakesPhysicsColliders) {
    engine.scenes().add("Colliders", [](Scene& s) {
        GameObject& level = s.create("Level");
        level.addComponent<NavStatic>();
        // Returns the collider so that a call can go on to make it a trigger or disable it, before
        // the scene is baked.
        auto box = [&](const char* name, GameObject& parent, const Vec3& at, const Vec3& size) {
            GameObject& g = s.create(name, &parent);
            g.transform().setPosition(at);
            auto& c = g.addComponent<BoxCollider>();
            c.setSize(size);
            return &c;
        };
        // Centred at -0.1 with a height of 0.2, so its top is at y = 0, where the samples below
        // look for floor.
        box("Ground", level, {0, -0.1f, 0}, {30, 0.2f, 30});
        box("Trigger", level, {-8, 1, 8}, {4, 2, 4})->setIsTrigger(true);
        box("Off", level, {8, 1, 8}, {4, 2, 4})->setEnabled(false);
        GameObject& blockers = s.create("Blockers");
        blockers.addComponent<NavStatic>().area = NavArea::NotWalkable;
        box("Crate", blockers, {0, 1, 0}, {5, 2, 5});
        GameObject& loose = s.create("Loose");  // not marked
        box("Crate", loose, {-8, 1, -8}, {4, 2, 4});
    });
    load("Colliders");
    ASSERT_TRUE(nav.hasMesh());
    EXPECT_TRUE(nav.samplePosition({10, 0, -10}, 0.3f));
    EXPECT_FALSE(nav.samplePosition({0, 0, 0}, 0.5f));   // inside the crate
    EXPECT_FALSE(nav.samplePosition({0, 2, 0}, 0.5f));   // and not on it
    EXPECT_TRUE(nav.samplePosition({-8, 0, 8}, 0.3f));   // triggers do not block
    EXPECT_TRUE(nav.samplePosition({8, 0, 8}, 0.3f));    // nor disabled colliders
    EXPECT_TRUE(nav.samplePosition({-8, 0, -8}, 0.3f));  // nor unmarked objects
}

// The floors are joined by the link alone, so the status shows whether it was used: Complete
// across it, Partial when the path has to stop on the near side.
TEST_F(NavWorldTest, LinkJoinsSeparateFloors) {
    load("Gap");
    NavMeshPath path;
    ASSERT_TRUE(nav.calculatePath({-8, 0, 0}, {8, 0, 0}, path));
    EXPECT_EQ(path.status(), NavPathStatus::Complete);
    // Closed link: the far floor is cut off.
    engine.scenes().add("ClosedGap", [](Scene& s) { navtest::gap(s).area = NavArea::NotWalkable; });
    load("ClosedGap");
    ASSERT_TRUE(nav.calculatePath({-8, 0, 0}, {8, 0, 0}, path));
    EXPECT_EQ(path.status(), NavPathStatus::Partial);
    // One-way link: back across it there is no way.
    engine.scenes().add("OneWay", [](Scene& s) { navtest::gap(s, false); });
    load("OneWay");
    ASSERT_TRUE(nav.calculatePath({-8, 0, 0}, {8, 0, 0}, path));
    EXPECT_EQ(path.status(), NavPathStatus::Complete);
    // Both directions are tried, since a link that was closed altogether would also give Partial
    // on the way back.
    ASSERT_TRUE(nav.calculatePath({8, 0, 0}, {-8, 0, 0}, path));
    EXPECT_EQ(path.status(), NavPathStatus::Partial);
}

TEST_F(NavWorldTest, LinkWithoutAnEndIsLeftOutWithALogLine) {
    // The end is cleared while the scene is being built, so the bake already meets the link
    // without it. The floors are still baked, and the path stops at the gap as with a closed link.
    engine.scenes().add("HalfLink", [](Scene& s) { navtest::gap(s).end = nullptr; });
    load("HalfLink");
    EXPECT_TRUE(engine.log().contains("lacks an end"));
    NavMeshPath path;
    ASSERT_TRUE(nav.calculatePath({-8, 0, 0}, {8, 0, 0}, path));
    EXPECT_EQ(path.status(), NavPathStatus::Partial);
}

TEST_F(NavWorldTest, DebugLinesOnlyWhenSwitchedOn) {
    load("Gap");
    std::vector<DebugLine> lines;
    nav.debugLines(lines);
    EXPECT_TRUE(lines.empty());
    nav.setDebugDraw(true);
    nav.debugLines(lines);
    ASSERT_FALSE(lines.empty());
    // Lines are told apart by colour alone: links have blue 0.1, borders red 0.9 with blue 0.2,
    // and inner edges blue 1.0, which falls in neither count. Changing the drawing colours means
    // changing these limits.
    int links = 0, borders = 0;
    for (const DebugLine& l : lines) {
        links += l.color.b < 0.2f;                                            // yellow
        borders += l.color.r > 0.8f && l.color.b > 0.1f && l.color.b < 0.3f;  // red
    }
    EXPECT_EQ(links, 1);
    // Two floors with at least four sides each.
    EXPECT_GE(borders, 8);  // at least the outline of each floor
}

// Needs no scene, as costs can be set without a mesh. Detour's search estimates the remaining cost
// from the straight distance; a cost below 1 could make that estimate too high and the path found
// no longer the cheapest.
TEST_F(NavWorldTest, AreaCostBelowOneIsRefused) {
    EXPECT_FLOAT_EQ(nav.areaCost(NavArea::Jump), 2);
    nav.setAreaCost(NavArea::Jump, 0.5f);  // refused: costs are at least 1
    EXPECT_FLOAT_EQ(nav.areaCost(NavArea::Jump), 2);
    EXPECT_TRUE(engine.log().contains("area cost"));
}

}  // namespace
}  // namespace engine
