// The village street's contract: each stair route's points lie on the navigation mesh and are
// joined up to its house's upper floor, and each walker gets through the door and up there.
#include "content/env/VillageYard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/testing/GameWorld.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavWorld.h"

namespace content::env {
namespace {

using namespace engine;

TEST(VillageYard, TheWalkersRoutesLeadThroughADoorUpToTheUpperFloor) {
    content::testing::GameWorld v;
    ASSERT_TRUE(v.scene(buildVillageYard));
    v.frames(1);
    const NavWorld& nav = *v.engine.system<NavWorld>();
    for (const char* name : kStairRoutes) {
        SCOPED_TRACE(name);
        GameObject* route = v.engine.find(name);
        ASSERT_TRUE(route);
        ASSERT_EQ(route->childCount(), 5u);
        float highest = 0;
        for (size_t i = 0; i + 1 < route->childCount(); ++i) {
            SCOPED_TRACE("WP" + std::to_string(i));
            const Vec3 a = route->child(i)->transform().position(),
                       b = route->child(i + 1)->transform().position();
            EXPECT_TRUE(nav.samplePosition(a, 0.5f));
            NavMeshPath path;
            ASSERT_TRUE(nav.calculatePath(a, b, path));
            EXPECT_EQ(path.status(), NavPathStatus::Complete);
            highest = std::max(highest, b.y);
        }
        EXPECT_NEAR(highest, 3, 0.01f);
    }
    GameObject* a = v.engine.find(kWalkers[0]);
    GameObject* b = v.engine.find(kWalkers[1]);
    ASSERT_TRUE(a && b);
    bool aUp = false, bUp = false;
    EXPECT_TRUE(v.until(
        [&] {
            aUp |= a->transform().position().y > 2.7f;
            bUp |= b->transform().position().y > 2.7f;
            return aUp && bUp;
        },
        60));
}

}  // namespace
}  // namespace content::env
