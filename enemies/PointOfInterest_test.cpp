/*
 * Places a noise volume and a dead-body marker in the soldier toolkit's test world and checks
 * their effect on the soldiers. Each test fills posts and yard before it calls start. The marker
 * test parents its object to a soldier inside yard, so the soldiers must exist by the time yard
 * runs.
 */
#include "enemies/PointOfInterest.h"

#include <gtest/gtest.h>

#include "enemies/POI_Deadbody.h"
#include "enemies/SoldierToolkitTestWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace game::testing {
namespace {

TEST_F(ToolkitTest, APointOfInterestAlertsEachSoldierInsideItOnceTowardsItself) {
    PointOfInterest* poi = nullptr;
    posts = {{"Inside", {0, 0, 10}}, {"Outside", {20, 0, 10}}};
    yard = [&](engine::Scene& s) {
        engine::GameObject& g = s.create("Noise");
        g.transform().setPosition({1, 1, 11});
        auto& box = g.addComponent<engine::BoxCollider>();
        // Centred on x 1 and z 11, this spans x -2 to 4 and z 8 to 14, so the post at 0, 10 is
        // inside and the one at x 20 is not.
        box.setSize({6, 2, 6});
        box.setIsTrigger(true);
        g.addComponent<engine::Rigidbody>().setIsKinematic(true);
        poi = &g.addComponent<PointOfInterest>();
    };
    start();
    ASSERT_EQ(poi->affectedChars.size(), 1u);
    EXPECT_EQ(poi->affectedChars[0].get(), soldiers[0].stats);
    poi->createPointOfInterest = true;
    frames(1);
    EXPECT_FALSE(poi->createPointOfInterest);
    EXPECT_EQ(soldiers[0].ai->aiStates, EnemyAI::AIstates::alert);
    EXPECT_EQ(soldiers[0].ai->pointOfInterest, (engine::Vec3{1, 1, 11}));
    EXPECT_NE(soldiers[1].ai->aiStates, EnemyAI::AIstates::alert);
    // Set back by hand, so that a repeated alert in the next two frames would show.
    soldiers[0].ai->aiStates = EnemyAI::AIstates::patrol;
    frames(2);
    EXPECT_EQ(soldiers[0].ai->aiStates, EnemyAI::AIstates::patrol) << "once only";
}

TEST_F(ToolkitTest, ADeadBodyMarkerWaitsOffForItsSoldiersDeath) {
    POI_Deadbody* marker = nullptr;
    posts = {{"Guard", {0, 0, 10}}};
    yard = [&](engine::Scene& s) {
        marker = &s.create("Body Marker", soldiers[0].root).addComponent<POI_Deadbody>();
    };
    start();
    EXPECT_FALSE(marker->enabled());
    EXPECT_EQ(soldiers[0].stats->enableOnDeath.get(), marker);
    soldiers[0].stats->KillCharacter();
    EXPECT_TRUE(marker->enabled());
}

}  // namespace
}  // namespace game::testing
