// A two-storey house with stairs on a floor: its colliders leave the gaps open and close the
// wall round them, its one mesh holds every part, the navigation mesh climbs its stairs, and
// its floors and walls carry their surface tags.
#include "content/env/Building.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/testing/GameWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavStatic.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace content::env {
namespace {

using namespace engine;

BuildingSpec house() {
    BuildingSpec b;
    b.name = "House";
    b.width = 10;
    b.depth = 10.5f;
    b.storeys = 2;
    b.stairs = true;
    b.openings = {{Side::Front, 1.5f, 0, true},
                  {Side::Front, -3.4f, 0, false},
                  {Side::Right, 0, 1, false},
                  {Side::Back, 0, 1, true}};  // a door upstairs: refused, the wall stays whole
    return b;
}

struct HouseWorld : content::testing::GameWorld {
    BuildingParts parts;
    HouseWorld() {
        EXPECT_TRUE(scene([this](Scene& s) {
            floorBox(s, "Ground", {0, -0.5f, 0}, {60, 1, 60}, "Grass").addComponent<NavStatic>();
            parts = buildBuilding(s, house());
        }));
        frames(1);
    }
    std::optional<RaycastHit> ray(const Vec3& from, const Vec3& dir, float length) {
        return engine.system<PhysicsWorld>()->raycast(from, dir, length);
    }
};

TEST(Building, GapsAreOpenAndTheWallRoundThemCloses) {
    HouseWorld w;
    constexpr float kFront = -5.25f;  // the front wall's outer face
    struct Case {
        const char* what;
        float x, y;
        bool open;
    } const cases[] = {
        {"the door's middle", 1.5f, 1.0f, true},  {"under the lintel", 1.5f, 2.0f, true},
        {"the lintel", 1.5f, 2.5f, false},        {"beside the door", 2.8f, 1.0f, false},
        {"the window", -3.4f, 1.5f, true},        {"under the sill", -3.4f, 0.5f, false},
        {"the wall upstairs", 1.5f, 4.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // From 2 m out to 1 m inside the wall.
        auto hit = w.ray({c.x, c.y, kFront - 2}, Vec3::forward(), 3);
        EXPECT_EQ(!hit, c.open);
        if (hit) {
            EXPECT_EQ(hit->tag, "Stone");
        }
    }
    // The refused upstairs door: the back wall is whole there, and the log says why.
    EXPECT_TRUE(w.ray({0, 4, 7.25f}, Vec3::back(), 3));
    bool told = false;
    for (const Log::Line& l : w.engine.log().last(Log::kRingLines))
        told |= l.level == Log::Level::Warning &&
                l.text.find("door above the ground") != std::string::npos;
    EXPECT_TRUE(told);
}

TEST(Building, OneMeshHoldsEveryPart) {
    HouseWorld w;
    GameObject& root = *w.parts.root;
    auto* mr = root.getComponent<MeshRenderer>();
    ASSERT_TRUE(mr && mr->mesh);
    const auto& verts = mr->mesh->positions();
    auto inMesh = [&](const Vec3& p) {
        for (const Vec3& v : verts)
            if ((v - p).sqrLength() < 1e-6f) return true;
        return false;
    };
    int boxes = 0;
    for (size_t i = 0; i < root.childCount(); ++i) {
        GameObject& part = *root.child(i);
        auto* box = part.getComponent<BoxCollider>();
        if (!box) continue;
        ++boxes;
        if (part.name().starts_with("Stair Ramp")) continue;  // drawn as steps
        SCOPED_TRACE(part.name());
        const Transform& t = part.transform();
        const Vec3 h = box->size() * 0.5f;
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                for (float sz : {-1.0f, 1.0f})
                    EXPECT_TRUE(inMesh(t.localPosition() +
                                       t.localRotation() * Vec3{sx * h.x, sy * h.y, sz * h.z}));
    }
    EXPECT_EQ(boxes, w.parts.colliders);
    EXPECT_GT(boxes, 20);
}

TEST(Building, TheNavigationMeshClimbsTheStairs) {
    HouseWorld w;
    const NavWorld& nav = *w.engine.system<NavWorld>();
    ASSERT_TRUE(nav.hasMesh());
    const Vec3 top = w.parts.root->transform().transformPoint(w.parts.stairTop);
    NavMeshPath path;
    ASSERT_TRUE(nav.calculatePath({1.5f, 0, -8}, top, path));
    EXPECT_EQ(path.status(), NavPathStatus::Complete);
    ASSERT_FALSE(path.corners().empty());
    EXPECT_GT(path.corners().back().y, 2.7f);  // the upper floor, not under it
    // The flat roof is closed: nothing leads up there.
    NavMeshPath roof;
    nav.calculatePath({1.5f, 0, -8}, {2, 6.2f, 0}, roof);
    EXPECT_NE(roof.status(), NavPathStatus::Complete);
}

TEST(Building, FloorsAndWallsCarryTheirSurfaces) {
    HouseWorld w;
    const Vec3 top = w.parts.stairTop, foot = w.parts.stairFoot;
    struct Case {
        const char* what;
        Vec3 from, dir;
        const char* tag;
    } const cases[] = {
        {"the ground floor", {2, 2.5f, -2}, Vec3::down(), "Stone"},
        {"the upper floor", {2, 5.5f, -2}, Vec3::down(), "Wood"},
        {"the stairs", {foot.x, 2.5f, (foot.z + top.z) / 2}, Vec3::down(), "Wood"},
        {"the flat roof", {0, 10, 0}, Vec3::down(), "Stone"},
        {"a side wall", {8, 1.5f, 0}, Vec3::left(), "Stone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto hit = w.ray(c.from, c.dir, 6);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->tag, c.tag);
        EXPECT_EQ(hit->layer, kEnvironmentLayer);
    }
}

}  // namespace
}  // namespace content::env
