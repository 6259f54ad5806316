// The level end: the HUD objects hidden by kind and shown again, the level won once, the
// level lost on every call.
#include "missions/GameOverAndCompleteHandler.h"

#include <gtest/gtest.h>

#include "content/testing/GameTest.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/MarkerHud.h"

namespace game {
namespace {

class LevelEndTest : public content::testing::GameTest {
protected:
    GameOverAndCompleteHandler* end = nullptr;
    engine::GameObject *markers = nullptr, *grouped = nullptr, *plain = nullptr;

    void SetUp() override {
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            end = &s.create("End").addComponent<GameOverAndCompleteHandler>();
            markers = &s.create("Markers");
            markers->addComponent<engine::Canvas>();
            markers->addComponent<engine::MarkerHud>();
            grouped = &s.create("Buttons");
            grouped->addComponent<engine::CanvasGroup>();
            plain = &s.create("Health");
            end->GameObjectsWhichYouWantTo_Disable = {markers, {}, grouped, plain};
        }));
        frames(1);
    }
};

TEST_F(LevelEndTest, TheHudObjectsHideByTheirKindAndComeBack) {
    end->DisableObj();
    end->DisableObj();
    EXPECT_FALSE(markers->activeSelf());
    EXPECT_FALSE(markers->getComponent<engine::Canvas>()->enabled());
    EXPECT_TRUE(grouped->activeSelf());
    EXPECT_EQ(grouped->getComponent<engine::CanvasGroup>()->alpha, 0);
    EXPECT_FALSE(plain->activeSelf());
    end->EnableObj();
    EXPECT_TRUE(markers->activeSelf());
    EXPECT_TRUE(markers->getComponent<engine::Canvas>()->enabled());
    EXPECT_EQ(grouped->getComponent<engine::CanvasGroup>()->alpha, 1);
    EXPECT_TRUE(plain->activeSelf());
}

TEST_F(LevelEndTest, TheLevelIsWonOnceAndLostEveryTime) {
    end->GameCompleteFunc();
    EXPECT_TRUE(end->IsGameComplete);
    EXPECT_FALSE(plain->activeSelf());
    end->EnableObj();
    end->GameCompleteFunc();
    EXPECT_TRUE(plain->activeSelf()) << "a second win changes nothing";
    end->GameOverFunc();
    EXPECT_FALSE(plain->activeSelf());
    end->EnableObj();
    end->GameOverFunc();
    EXPECT_FALSE(plain->activeSelf()) << "a loss has no guard";
}

}  // namespace
}  // namespace game
