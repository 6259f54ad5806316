// A vehicle's wreck: destroyed once for its points, marker and model; later hits on the
// wreck change nothing.
#include "enemies/DestroyTank.h"

#include <gtest/gtest.h>

#include "content/testing/GameTest.h"
#include "engine/core/Scene.h"
#include "engine/ui/Marker.h"
#include "missions/ScorePoints.h"

namespace game {
namespace {

using WreckTest = content::testing::GameTest;

TEST_F(WreckTest, AVehicleIsDestroyedAndScoredOnce) {
    DestroyTank* tank = nullptr;
    ScorePoints* score = nullptr;
    engine::GameObject *body = nullptr, *wreck = nullptr, *marker = nullptr;
    ASSERT_TRUE(scene([&](engine::Scene& s) {
        score = &s.create("Score").addComponent<ScorePoints>();
        score->VehicleDestroyPoints = 40;
        tank = &s.create("Car").addComponent<DestroyTank>();
        body = &s.create("Body", &tank->gameObject());
        wreck = &s.create("Wreck");
        wreck->setActive(false);
        marker = &s.create("HUD", &tank->gameObject());
        marker->addComponent<engine::Marker>();
        tank->OriginalCarBodyParts = {body, {}};
        tank->DestroyBody = wreck;
        tank->HUD = marker;
    }));
    frames(1);
    tank->DestroyedTank();
    EXPECT_EQ(score->LevelTotalScore, 40);
    EXPECT_FALSE(body->activeSelf());
    EXPECT_TRUE(wreck->activeSelf());
    EXPECT_FALSE(marker->getComponent<engine::Marker>()->enabled());
    wreck->setActive(false);
    tank->DestroyedTank();
    EXPECT_EQ(score->LevelTotalScore, 40) << "a wreck scores no more";
    EXPECT_FALSE(wreck->activeSelf());
    seconds(1);
    EXPECT_FLOAT_EQ(engine.prefs().getFloat("Points"), 40) << "counted into the balance once";
}

}  // namespace
}  // namespace game
