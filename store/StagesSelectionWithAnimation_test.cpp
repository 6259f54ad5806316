/*
 * Tests the stage cards and the launch together in the real main menu. StageScreen writes the
 * preferences and opens the menu on the stage panel; the tests then browse, or set the shared
 * Counter themselves, and read back the card on show, the buttons and the stored keys. Chapter
 * numbers, typed objectives and the fade take time, so those checks first let seconds pass.
 */
#include "store/StagesSelectionWithAnimation.h"

#include <gtest/gtest.h>

#include "content/testing/GameWorld.h"
#include "engine/ui/ArabicShaper.h"
#include "engine/ui/Text.h"
#include "shell/Localize.h"
#include "shell/PrefKeys.h"
#include "shell/ShellNames.h"
#include "store/LevelButtonHandler.h"

namespace game {
namespace {

/// The menu opened on the stage screen (20 stages), in English, after `completed` missions.
struct StageScreen : content::testing::GameWorld {
    // Missions in `completed` count from 1, like their keys. They are written before the scene
    // loads because the screen picks its opening stage as it starts; the two frames give it time
    // to do so.
    explicit StageScreen(std::initializer_list<int> completed = {}) {
        content::registerScenes(engine.scenes());
        engine.prefs().setInt(pref::kPanelNumber, 4);
        engine.prefs().setInt(pref::kLanguageIsSet, 1);
        engine.prefs().setInt(pref::kLocale, 10);  // English
        for (int k : completed)
            engine.prefs().setInt(pref::completedKey(k), 1);
        engine.loadSceneNow(std::string(scene::kMainMenu));
        frames(2);
    }
    StagesSelectionWithAnimation& stages() {
        return *engine.find("LevelSelection")->getComponent<StagesSelectionWithAnimation>();
    }
    // Looks up the card afresh on each call, because every browse press swaps the two. A Card kept
    // from before a press describes the one now hidden.
    StagesSelectionWithAnimation::Card shown() {
        auto& s = stages();
        return StagesSelectionWithAnimation::cardOf(s.FirstButtonAtCenter ? s.FirstButton.get()
                                                                          : s.SecondButton.get());
    }
    // False for a name that is not found as well as for an inactive object.
    bool active(const char* name) {
        engine::GameObject* g = engine.find(name);
        return g && g->activeInHierarchy();
    }
};

// With {6} Next is hidden although more stages follow. {20} is clamped to index 19 while the label
// still says 20. In {3, 25} mission 25 decides the stage, but it lies above the 21 up to which the
// level counter is saved, so the key stays unset and the label reads 0.
TEST(StageScreenTest, OpensAfterTheHighestCompletedMissionAndAtMostOnTheLastCard) {
    struct Case {
        std::initializer_list<int> completed;
        int counter;
        bool previous, next;
        const char* levelCounter;
    } cases[] = {
        {{}, 0, false, true, "0"},     {{1, 2, 3, 4}, 4, true, true, "4"},
        {{6}, 6, true, false, "6"},    {{13}, 13, true, true, "13"},
        {{20}, 19, true, false, "20"}, {{3, 25}, 19, true, false, "0"},
    };
    for (const Case& c : cases) {
        StageScreen w(c.completed);
        SCOPED_TRACE(c.counter);
        EXPECT_EQ(StagesSelectionWithAnimation::Counter, c.counter);
        EXPECT_EQ(w.active("PreviousButton"), c.previous);
        EXPECT_EQ(w.active("NextButton"), c.next);
        EXPECT_EQ(w.stages().LevelCounter->getComponent<engine::Text>()->text, c.levelCounter);
        EXPECT_FALSE(w.shown().lockOverlay->activeSelf());
        EXPECT_EQ(w.engine.prefs().hasKey(pref::kLevelCounter), std::string(c.levelCounter) != "0");
    }
}

TEST(StageScreenTest, BrowsingFillsTheHiddenCardWithItsLockAndClampsAtBothEnds) {
    StageScreen w({1});
    auto& s = w.stages();
    ASSERT_EQ(StagesSelectionWithAnimation::Counter, 1);
    s.NextButtonFunc();  // stage 3 needs mission 2
    EXPECT_EQ(StagesSelectionWithAnimation::Counter, 2);
    EXPECT_FALSE(s.FirstButtonAtCenter);
    EXPECT_TRUE(w.shown().lockOverlay->activeSelf());
    EXPECT_EQ(w.shown().heading->text, s.StagesHeadingText[2]);
    EXPECT_FALSE(w.active("SelectButton"));
    EXPECT_EQ(w.engine.prefs().getInt(pref::kSkipTutorial), 1);
    s.NextButtonFunc();
    EXPECT_TRUE(s.FirstButtonAtCenter);  // twice brings the first card back
    // Counter is 3 here: three presses reach 0 and the other two are clamped there.
    for (int i = 0; i < 5; ++i)
        s.PreviousButtonFunc();
    EXPECT_EQ(StagesSelectionWithAnimation::Counter, 0);
    EXPECT_FALSE(w.active("PreviousButton"));
    EXPECT_FALSE(w.shown().lockOverlay->activeSelf());
    EXPECT_TRUE(w.active("SelectButton"));
    // Nineteen presses reach the last index and the other eleven stay on it. Each press still
    // swaps the cards and starts the objective again, so the typing checked below begins with the
    // last one.
    for (int i = 0; i < 30; ++i)
        s.NextButtonFunc();
    EXPECT_EQ(StagesSelectionWithAnimation::Counter, 19);
    EXPECT_FALSE(w.active("NextButton"));
    w.seconds(8);  // the objective is typed out in full
    EXPECT_EQ(w.shown().objective->text, Localize::GetLocalizedString("chaptertwenty"));
}

// The language changes after the screen has opened, which shows that the delayed call reads it
// when it runs and not when it is scheduled.
TEST(StageScreenTest, ChapterNumbersFollowTheLanguageWhenTheyRun) {
    struct Case {
        const char* language;
        std::string first;  ///< the number on stage 1's card
        bool logged;
    } cases[] = {
        {"English", "1", false},
        {"French", " ", false},
        {"Arabic", engine::ArabicShaper::fix("1", true, true), true},
    };
    for (const Case& c : cases) {
        StageScreen w;
        Localize::setCurrentLanguage(w.engine, c.language);
        // Both presses happen with no time between them, so Counter is back at 0 before either
        // delayed call runs. The 0.5 s that follow outlast the 0.4 s delay.
        w.stages().NextButtonFunc();
        w.stages().PreviousButtonFunc();  // two pending calls; both read stage 1
        w.seconds(0.5f);
        EXPECT_EQ(w.shown().chapter->text, c.first) << c.language;
        EXPECT_EQ(w.engine.log().contains("ARABIC"), c.logged) << c.language;
    }
}

// One test a stage, so that they run side by side.
class StageScreenSelect : public ::testing::TestWithParam<int> {};

// Runs each stage locked and unlocked, with a fresh menu each time so that no key carries over.
TEST_P(StageScreenSelect, LaunchesAnUnlockedStageFromTheStageTable) {
    struct Row {
        int weapon;
        const char* scene;
    };
    // Written out separately from LevelButtonHandler::kStages, so a change to the stage table has
    // to be made here too.
    const Row table[20] = {{0, "Env-1"}, {1, "Env-1"}, {2, "Env-3"}, {3, "Env-2"}, {0, "Env-2"},
                           {4, "Env-3"}, {5, "Env-2"}, {0, "Env-2"}, {6, "Env-3"}, {7, "Env-1"},
                           {0, "Env-1"}, {4, "Env-3"}, {0, "Env-2"}, {8, "Env-1"}, {6, "Env-3"},
                           {0, "Env-1"}, {0, "Env-2"}, {9, "Env-1"}, {0, "Env-2"}, {10, "Env-2"}};
    const int stage = GetParam();
    for (bool unlocked : {false, true}) {
        StageScreen w;
        if (unlocked)
            for (int k = 1; k <= 21; ++k)
                w.engine.prefs().setInt(pref::completedKey(k), 1);
        // Set after the screen has opened, since opening assigns Counter itself. The parameter
        // counts from 1: stage 5 is index 4.
        StagesSelectionWithAnimation::Counter = stage - 1;
        LevelButtonHandler::Instance->CityLevel_1();
        // Stage 1 launches with no mission completed. Stages 21 and 22 do not launch even when
        // unlocked: keys 20 and 21 are set for them, so it is the end of the table that stops
        // them.
        const bool launches = stage <= 20 && (unlocked || stage == 1);
        auto& p = w.engine.prefs();
        SCOPED_TRACE(std::to_string(stage) + (unlocked ? " unlocked" : " locked"));
        // When nothing launches no key is written, so the reads give 0 and an empty string.
        EXPECT_EQ(p.getInt(pref::kLevelSelected), launches ? stage : 0);
        EXPECT_EQ(p.getString(pref::kLevelName), launches ? table[stage - 1].scene : "");
        EXPECT_EQ(p.getInt(pref::kWeapon), launches ? table[stage - 1].weapon : 0);
        // Gives the fade time to finish and open the weapon panel.
        w.seconds(1.5f);
        EXPECT_EQ(w.active("WeaponSelection"), launches);
    }
}

// Stages 21 and 22 lie past the table: nothing launches.
INSTANTIATE_TEST_SUITE_P(Stages, StageScreenSelect, ::testing::Range(1, 23));

}  // namespace
}  // namespace game
