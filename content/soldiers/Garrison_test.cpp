/*
 * Checks the garrison in two stages. The route test needs no engine: it calls garrisonRoutes() and
 * measures the returned points against the layout constants. The fixture then loads the whole
 * scene for each of its tests, lets it run for a moment and reads back what the game components
 * hold, so the counts, waypoints and line of fire are those of a running scene.
 */
#include "content/soldiers/Garrison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "content/testing/GameTest.h"
#include "enemies/CommonBehavior.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyAI.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchLookPad.h"
#include "engine/ui/VirtualJoystick.h"
#include "missions/EnemyCount.h"

namespace content::soldiers {
namespace {

using engine::Vec3;

// Height is left out, so a soldier raised on the plinth still measures as its distance over the
// ground.
float flatLength(const Vec3& v) {
    return std::hypot(v.x, v.z);
}

/// Between two segments on the ground that do not cross: the least of the ends' distances to
/// the other segment.
float segmentGap(const GarrisonRoute& p, const GarrisonRoute& q) {
    // Projects x onto the line through a and b and clamps to the ends. With a = (0,0,0), b =
    // (8,0,0) and x = (10,0,3), t is 80/64 = 1.25, clamped to 1, and the distance is hypot(2, 3),
    // about 3.6. The ends a and b must differ, or the division is by zero.
    auto toSegment = [](const Vec3& x, const Vec3& a, const Vec3& b) {
        const Vec3 ab = b - a;
        const float t = std::clamp(Vec3::dot(x - a, ab) / Vec3::dot(ab, ab), 0.f, 1.f);
        return flatLength(x - (a + ab * t));
    };
    // Crossing segments would not give 0 here: two 8 m routes crossing at right angles in their
    // middles would give 4.
    return std::min({toSegment(p.a, q.a, q.b), toSegment(p.b, q.a, q.b), toSegment(q.a, p.a, p.b),
                     toSegment(q.b, p.a, p.b)});
}

TEST(GarrisonRoutes, FortySevenRoutesEightLongApartBetweenTwentyFiveAndFiftyFive) {
    const std::vector<GarrisonRoute> routes = garrisonRoutes();
    // Fatal on a mismatch, because front() and back() below need a list that is not empty.
    ASSERT_EQ(routes.size(), size_t(kGarrisonSoldiers - 1));
    EXPECT_EQ(routes.front().soldier, "G01");
    EXPECT_EQ(routes.back().soldier, "G47");
    for (size_t i = 0; i < routes.size(); ++i) {
        const GarrisonRoute& r = routes[i];
        SCOPED_TRACE(r.soldier);
        EXPECT_NEAR(flatLength(r.b - r.a), kRouteLength, 1e-3f);
        // The nearest point of a segment to the player: its middle when the segment is a
        // tangent, else an end; the farthest is always an end.
        const Vec3 mid = (r.a + r.b) * 0.5f;
        // On the inner ring the middle is at 28 and the ends at about 28.3; on the outer ring the
        // ends reach about 52.2, inside the limit of 55.
        const float nearest = std::min({flatLength(r.a), flatLength(r.b), flatLength(mid)});
        EXPECT_GE(nearest, kGarrisonNear);
        EXPECT_LE(std::max(flatLength(r.a), flatLength(r.b)), kGarrisonFar);
        // Starting at i + 1 measures each pair once and never a route against itself.
        for (size_t j = i + 1; j < routes.size(); ++j)
            EXPECT_GE(segmentGap(r, routes[j]), kRouteSpacing) << "and " << routes[j].soldier;
    }
}

class GarrisonTest : public testing::GameTest {
protected:
    void SetUp() override {
        registerGarrison(engine.scenes());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a scene
        // that did not load.
        ASSERT_TRUE(engine.loadSceneNow(kGarrison));
    }
    // Fatal assertions need a void function, so a wrong name is only recorded here; callers must
    // ask for objects the scene has.
    engine::GameObject& object(const std::string& name) {
        engine::GameObject* g = engine.find(name);
        EXPECT_TRUE(g) << name;
        return *g;
    }
};

TEST_F(GarrisonTest, FortyEightSoldiersUnderTheDefaultBudgetAndAKillAllCounterAtFortyEight) {
    frames(2);
    const game::EnemiesManager* manager = game::EnemiesManager::instance.get();
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->AllEnemies.size(), size_t(kGarrisonSoldiers));
    EXPECT_EQ(manager->enemyBudget, game::EnemiesManager::kDefaultBudget);
    const game::EnemyCount* count = game::EnemyCount::Instance.get();
    ASSERT_TRUE(count);
    EXPECT_TRUE(count->KillAllEnemies);
    // The total comes from the places in the switched-off mission's wave, while AllEnemies lists
    // soldiers, so the two checks catch a mismatch between set-up and scene.
    EXPECT_EQ(count->Counter, kGarrisonSoldiers);
    ASSERT_TRUE(count->EnemyLeft);
    EXPECT_EQ(count->EnemyLeft->text, "48");
    for (const GarrisonRoute& r : garrisonRoutes()) {
        SCOPED_TRACE(r.soldier);
        const auto* cb = object(r.soldier).getComponent<game::CommonBehavior>();
        ASSERT_TRUE(cb);
        ASSERT_EQ(cb->waypoints.size(), 2u);
        for (const auto& wp : cb->waypoints)
            EXPECT_FLOAT_EQ(wp.waitTime, kRouteWait);
        // The routes are computed afresh, so this compares the placed waypoint object with the
        // layout. Index 1 is the far end; the soldier spawns at index 0.
        EXPECT_LT(Vec3::distance(cb->waypoints[1].targetDestination->transform().position(), r.b),
                  1e-3f);
    }
    EXPECT_TRUE(engine.findObjectOfType<engine::VirtualJoystick>());
    EXPECT_TRUE(engine.findObjectOfType<engine::TouchLookPad>());
}

TEST_F(GarrisonTest, TheFirstSoldierTurnsItsBackAndItsChestIsOnTheCrosshairsLine) {
    seconds(1);  // the soldiers stand on the mesh, the rig's view at its height
    engine::GameObject& g00 = object(kFirstSoldier);
    const Vec3 toIt = g00.transform().position() - object("FPS Player").transform().position();
    EXPECT_NEAR(flatLength(toIt), kFirstSoldierZ, 0.05f);
    // A cosine above 0.99 allows about 8 degrees between its forward and the line from the player.
    EXPECT_GT(Vec3::dot(g00.transform().forward(), toIt), 0.99f * flatLength(toIt))
        << "it faces away from the player";

    const engine::Camera* cam = engine::Camera::main(engine);
    ASSERT_TRUE(cam);
    const auto* weapons = game::PlayerWeapons::Instance.get();
    ASSERT_TRUE(weapons && weapons->CurrentWeaponBehaviorComponent);
    const auto& eye = cam->transform();
    // The ray uses the current weapon's own mask, so it meets the layers a bullet would.
    const auto hit = engine.system<engine::PhysicsWorld>()->raycast(
        eye.position(), eye.forward(), 50, weapons->CurrentWeaponBehaviorComponent->bulletMask);
    ASSERT_TRUE(hit && hit->gameObject);
    EXPECT_EQ(hit->gameObject->name(), "ChestHit");
    EXPECT_EQ(hit->gameObject->parent()->name(), kChestBone);
    // Every soldier is cloned from one template and shares these names, so only the ancestor shows
    // that this is G00's chest.
    EXPECT_TRUE(hit->gameObject->isChildOf(g00));
}

}  // namespace
}  // namespace content::soldiers
