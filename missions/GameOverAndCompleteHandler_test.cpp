// The level end: the HUD objects hidden by kind and shown again, the level won once, the
// level lost on every call.
#include "missions/GameOverAndCompleteHandler.h"

#include <gtest/gtest.h>

#include <string>

#include "content/testing/GameTest.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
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
            end->ObjectsWhichYouWantTo_Disable = {markers, {}, grouped, plain};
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

struct CompleteCase {
    int mission;
    const char* dog;  ///< the key written, or null
};

class CompletePanelTest : public content::testing::GameTest,
                          public ::testing::WithParamInterface<CompleteCase> {};

TEST_P(CompletePanelTest, RecordsTheMissionUnlocksItsDogAndShowsThePanelLater) {
    const CompleteCase& c = GetParam();
    engine.prefs().setInt("LevelSelected", c.mission);
    GameOverAndCompleteHandler* end = nullptr;
    engine::GameObject *complete = nullptr, *parent = nullptr;
    ASSERT_TRUE(scene([&](engine::Scene& s) {
        end = &s.create("End").addComponent<GameOverAndCompleteHandler>();
        parent = &s.create("Panels");
        parent->setActive(false);
        complete = &s.create("GameComplete", parent);
        complete->setActive(false);
        end->GameComplete = complete;
    }));
    frames(1);
    end->GameCompleteFunc();
    EXPECT_FALSE(end->OnlyOnce3);
    seconds(0.1f);
    EXPECT_FALSE(complete->activeSelf());
    seconds(0.2f);
    EXPECT_TRUE(parent->activeSelf());
    EXPECT_TRUE(complete->activeSelf());
    for (const char* dog : {"Dog2", "Dog3", "Dog4"})
        EXPECT_EQ(engine.prefs().getInt(dog), c.dog && std::string(dog) == c.dog ? 1 : 0) << dog;
    const bool numbered = c.mission >= 1 && c.mission <= 30;
    if (numbered) {
        EXPECT_EQ(engine.prefs().getInt("Level" + std::to_string(c.mission) + "Completed"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Missions, CompletePanelTest,
                         ::testing::Values(CompleteCase{6, "Dog2"}, CompleteCase{14, "Dog3"},
                                           CompleteCase{20, "Dog4"}, CompleteCase{7, nullptr},
                                           CompleteCase{0, nullptr}));

TEST_F(LevelEndTest, ALossShowsTheOverPanelAndAnUnsetPanelIsLogged) {
    end->GameOverFunc();
    EXPECT_TRUE(engine.log().contains("no over panel to show"));
    engine::GameObject& parent = engine.createObject("Over parent");
    parent.setActive(false);
    engine::GameObject& over = engine.createObject("GameOver", &parent);
    over.setActive(false);
    end->GameOver = &over;
    end->GameOverFunc();
    EXPECT_TRUE(parent.activeSelf());
    EXPECT_TRUE(over.activeSelf());
}

}  // namespace
}  // namespace game
