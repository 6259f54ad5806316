// The least briefing: the cover for 3 s, then the first line and the next control; a press a
// line; the press after the last hands the scene to the mission.
#include "missions/DialogueHandling.h"

#include <gtest/gtest.h>

#include "content/testing/GameTest.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"
#include "missions/TempGameManager.h"

namespace game {
namespace {

class BriefingTest : public content::testing::GameTest {
protected:
    DialogueHandling* briefing = nullptr;
    KillAllEnemies_EnemiesInstantiatingMission* mission = nullptr;
    engine::GameObject *ui = nullptr, *next = nullptr, *loading = nullptr, *hud = nullptr;
    engine::Text* line = nullptr;

    void build(std::vector<std::string> lines) {
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            s.create("Director").addComponent<TempGameManager>();
            mission =
                &s.create("Mission").addComponent<KillAllEnemies_EnemiesInstantiatingMission>();
            mission->setEnabled(false);
            ui = &s.create("Briefing UI");
            engine::GameObject& holder = s.create("Holder", ui);
            engine::GameObject& own = s.create("Briefing", &holder);
            engine::GameObject& panel = s.create("Dialogue panel", &own);
            line = &s.create("Line", &panel).addComponent<engine::Text>();
            next = &s.create("Next", &panel);
            loading = &s.create("Loading");
            loading->setActive(false);
            hud = &s.create("HUD");
            briefing = &own.addComponent<DialogueHandling>();
            briefing->TextObj = &line->gameObject();
            briefing->NextButtonObj = next;
            briefing->Loading = loading;
            briefing->Text = std::move(lines);
            briefing->ObjectWhichYouWantToDisable = {hud, {}};
            briefing->killAllEnemies_EnemiesInstantiatingMission = mission;
        }));
        frames(1);
    }
};

TEST_F(BriefingTest, ShowsTheNextControlThreeSecondsAfterItsStart) {
    build({"one", "two"});
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_FALSE(next->activeInHierarchy());
    seconds(2.9f);
    EXPECT_FALSE(next->activeInHierarchy());
    seconds(0.2f);
    EXPECT_TRUE(next->activeInHierarchy());
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_EQ(line->text, "one");
}

TEST_F(BriefingTest, ThePressAfterTheLastLineHandsTheSceneToTheMission) {
    build({"one", "two"});
    seconds(3.1f);
    briefing->NextButton();
    EXPECT_EQ(line->text, "two");
    EXPECT_FALSE(TempGameManager::CutsceneOver);
    EXPECT_FALSE(mission->enabled());
    briefing->NextButton();
    EXPECT_TRUE(mission->enabled());
    EXPECT_TRUE(TempGameManager::CutsceneOver);
    EXPECT_FALSE(ui->activeSelf());
    EXPECT_TRUE(hud->activeSelf());
}

TEST_F(BriefingTest, AOneLineBriefingEndsAtTheFirstPress) {
    build({"only"});
    seconds(3.1f);
    briefing->NextButton();
    EXPECT_TRUE(TempGameManager::CutsceneOver);
    EXPECT_TRUE(mission->enabled());
}

}  // namespace
}  // namespace game
