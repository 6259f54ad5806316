// "TerrainYard": the ground under the collider and the navigation mesh, the paths across it,
// the rig on its pad and the soldiers on their route.
#include "content/env/TerrainYard.h"

#include <gtest/gtest.h>

#include <string>

#include "combat/FPSPlayer.h"
#include "content/testing/GameTest.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace content::env {
namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kOpenGround = 120;  ///< m from the middle: inside the rim's steepest rise
constexpr float kSampleStep = 20;   ///< m

class TerrainYardTest : public testing::GameTest {
protected:
    void SetUp() override {
        registerTerrainYard(engine.scenes());
        ASSERT_TRUE(engine.loadSceneNow(kTerrainYard));
        frames(1);
    }
    const Terrain ground{terrainYardShape()};
    engine::PhysicsWorld& physics() { return *engine.system<engine::PhysicsWorld>(); }
    engine::NavWorld& nav() { return *engine.system<engine::NavWorld>(); }
    Vec3 at(const std::string& path) {
        const engine::GameObject* g = engine.find(path);
        return g ? g->transform().position() : Vec3{1e6f, 1e6f, 1e6f};
    }
};

TEST_F(TerrainYardTest, ColliderAndNavigationMeshLieOnTheGroundEverywhere) {
    for (float x = -kOpenGround; x <= kOpenGround; x += kSampleStep)
        for (float z = -kOpenGround; z <= kOpenGround; z += kSampleStep) {
            SCOPED_TRACE(::testing::Message() << "at " << x << ", " << z);
            const float h = ground.heightAt(x, z);
            const auto hit = physics().raycast({x, h + 40, z}, Vec3::down(), 80);
            ASSERT_TRUE(hit.has_value());
            EXPECT_NEAR(hit->point.y, h, 0.02f);
            const auto onMesh = nav().samplePosition({x, h, z}, 1.0f);
            ASSERT_TRUE(onMesh.has_value());
            // Recast's mesh follows curved ground within a voxel and its detail error.
            EXPECT_NEAR(onMesh->position.y, h, 0.8f);
        }
}

TEST_F(TerrainYardTest, PathsCrossTheValleyBetweenThePadsAndAlongTheRoute) {
    struct Case {
        const char* name;
        Vec2 from, to;
    } const cases[] = {
        {"pad to pad", kWestPad.centre, kEastPad.centre},
        {"route", kRoute.front(), kRoute.back()},
        {"corner to corner", {-kOpenGround, -kOpenGround}, {kOpenGround, kOpenGround}},
    };
    for (const Case& c : cases) {
        engine::NavMeshPath path;
        const Vec3 from = ground.onGround(c.from.x, c.from.y), to = ground.onGround(c.to.x, c.to.y);
        ASSERT_TRUE(nav().calculatePath(from, to, path)) << c.name;
        EXPECT_EQ(path.status(), engine::NavPathStatus::Complete) << c.name;
        ASSERT_FALSE(path.corners().empty()) << c.name;
        EXPECT_LT(Vec3::distance(path.corners().back(), to), 0.5f) << c.name;
    }
}

TEST_F(TerrainYardTest, RigStandsOnItsPadAndTheSoldiersWalkTheRouteOnTheGround) {
    const Vec3 start = at("Soldier 1");
    seconds(12);
    const game::FPSPlayer* rig = game::FPSPlayer::Instance.get();
    ASSERT_NE(rig, nullptr);
    const Vec3 feet = rig->transform().position();
    EXPECT_LT(Vec2::distance({feet.x, feet.z}, kWestPad.centre), 1.0f);
    EXPECT_NEAR(feet.y, kWestPad.height, 1.2f);  // the body's origin, not below the pad
    for (int i = 1; i <= kSoldiers; ++i) {
        const Vec3 p = at("Soldier " + std::to_string(i));
        SCOPED_TRACE("Soldier " + std::to_string(i));
        EXPECT_NEAR(p.y, ground.heightAt(p.x, p.z), 0.3f);
    }
    // At a patrol's walk (about 0.4 m/s), on the way to the next point after its wait.
    const Vec3 next = ground.onGround(kRoute[1].x, kRoute[1].y);
    EXPECT_GT(Vec3::distance(at("Soldier 1"), start), 3.0f);
    EXPECT_LT(Vec3::distance(at("Soldier 1"), next), Vec3::distance(start, next) - 3.0f);
}

}  // namespace
}  // namespace content::env
