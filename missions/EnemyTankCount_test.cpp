// The tank counter: set up from its children, the read-out from " 3 / 3" to " 0 / 3", the
// level complete 3 s after the last tank, and a missing read-out.
#include "missions/EnemyTankCount.h"

#include <gtest/gtest.h>

#include "content/testing/GameTest.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "missions/GameOverAndCompleteHandler.h"

namespace game {
namespace {

// Three tanks, an end handler and a read-out that can be left unconnected.
class TankCountTest : public content::testing::GameTest {
protected:
    EnemyTankCount* tanks = nullptr;
    GameOverAndCompleteHandler* end = nullptr;
    engine::Text* text = nullptr;

    void build(bool withText) {
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            end = &s.create("End").addComponent<GameOverAndCompleteHandler>();
            engine::GameObject& root = s.create("Tanks");
            for (int i = 0; i < 3; ++i)
                s.create("Tank", &root);
            tanks = &root.addComponent<EnemyTankCount>();
            engine::GameObject& obj = s.create("TextObj");
            text = &obj.addComponent<engine::Text>();
            // The text object exists either way; without the link the counter has to manage with a
            // null TextObj.
            if (withText) tanks->TextObj = &obj;
        }));
        frames(1);
    }
};

TEST_F(TankCountTest, CountsDownOnTheReadOutAndCompletesThreeSecondsAfterTheLast) {
    // The count is class-wide and outlives a scene, so start() must replace this 9 with the 3
    // children.
    EnemyTankCount::TankCount = 9;  // what an earlier scene left
    build(true);
    EXPECT_EQ(EnemyTankCount::Instance.get(), tanks);
    EXPECT_EQ(text->text, " 3 / 3");
    // Lowers the count as a hit would, then asks for the update; the last pass reaches 0 and
    // starts the 3 s delay.
    for (const char* shown : {" 2 / 3", " 1 / 3", " 0 / 3"}) {
        EnemyTankCount::TankCount = EnemyTankCount::TankCount - 1;
        tanks->UpdateTankCount();
        EXPECT_EQ(text->text, shown);
    }
    // 2.9 s and then 3.1 s bracket that delay.
    seconds(2.9f);
    EXPECT_FALSE(end->IsGameComplete);
    seconds(0.2f);
    EXPECT_TRUE(end->IsGameComplete);
}

// The missing text must not keep the zero check from running.
TEST_F(TankCountTest, WithoutItsReadOutItLogsAndStillCompletes) {
    build(false);
    // Set after build(), since start() would overwrite an earlier value.
    EnemyTankCount::TankCount = 0;
    tanks->UpdateTankCount();
    EXPECT_TRUE(engine.log().contains("no text object for the tanks left"));
    seconds(3.1f);
    EXPECT_TRUE(end->IsGameComplete);
}

}  // namespace
}  // namespace game
