// The mission bar registers at its start and again 1 s later; a bar without its image is
// logged and gives none.
#include "missions/BarForCompletingAndOverGame.h"

#include <gtest/gtest.h>

#include "content/testing/GameTest.h"
#include "engine/core/Engine.h"

namespace game {
namespace {

class MissionBarTest : public content::testing::GameTest {};

TEST_F(MissionBarTest, RegistersAgainASecondAfterItsStart) {
    ASSERT_TRUE(scene([](engine::Scene&) {}));
    auto& bar = engine.createObject("Bar").addComponent<BarForCompletingAndOverGame>();
    frames(1);
    EXPECT_EQ(BarForCompletingAndOverGame::Instance.get(), &bar);
    BarForCompletingAndOverGame::Instance = nullptr;
    seconds(1.1f);
    EXPECT_EQ(BarForCompletingAndOverGame::Instance.get(), &bar);
    EXPECT_EQ(bar.image(), nullptr);
    EXPECT_TRUE(engine.log().contains("the mission bar has no image"));
}

}  // namespace
}  // namespace game
