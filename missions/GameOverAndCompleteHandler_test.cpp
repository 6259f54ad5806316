// The level end on the missions' panels: the HUD hidden by kind and shown again, the first end
// holding whichever it is, the keys and dogs, the shot count-ups and the level total, the
// fade, the clips of the stars and of the over panel, and all of it with time stopped.
#include "missions/GameOverAndCompleteHandler.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/missions/MissionEnd.h"
#include "content/testing/GameTest.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "missions/ScorePoints.h"
#include "shell/ShellNames.h"

namespace game {
namespace {

namespace cm = content::missions;

// Tests call load() first, sometimes after setting a preference. The scene it builds owns the
// objects, so the raw pointers are good until the next load() points them at a new scene.
class LevelEndTest : public content::testing::GameTest {
protected:
    GameOverAndCompleteHandler* end = nullptr;
    ScorePoints* score = nullptr;
    engine::GameObject *markers = nullptr, *grouped = nullptr, *plain = nullptr;

    // The mission number goes into the preferences before the scene is built, so the handler can
    // read it from its first frame. The default of 7 lies inside the recorded range of 1 to 30 and
    // is none of the dog missions 6, 14 and 20.
    void load(int mission = 7) {
        engine.prefs().setInt("LevelSelected", mission);
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            score = &s.create("Score").addComponent<ScorePoints>();
            score->PointsText = &s.create("PointsText").addComponent<engine::Text>();
            markers = &s.create(std::string(object::kMarkerCanvas));
            markers->addComponent<engine::Canvas>();
            grouped = &s.create("Buttons");
            grouped->addComponent<engine::CanvasGroup>();
            plain = &s.create("Health");
            // The null entry is a gap in the HUD list, so each test that hides or shows the list
            // also checks that gaps are passed over.
            end = cm::addLevelEnd(s, {markers, nullptr, grouped, plain}, score).handler;
        }));
        frames(1);
    }
    engine::GameObject* complete() { return end->GameComplete.get(); }
    engine::GameObject* over() { return end->GameOver.get(); }
    // Takes a pointer to a member such as &H::TotalScore, so one helper serves all five read-outs.
    // It dereferences without a check: the field must be set and its object must carry a text.
    engine::Text& readOut(engine::Ref<engine::GameObject> GameOverAndCompleteHandler::*field) {
        return *(end->*field)->getComponent<engine::Text>();
    }
    // The fade acts on the canvas group of the panel's parent, not on the panel, so the alpha has
    // to be read one level up.
    float parentAlpha(engine::GameObject* panel) {
        return panel->parent()->getComponent<engine::CanvasGroup>()->alpha;
    }
};

TEST_F(LevelEndTest, TheHudObjectsHideByTheirKindAndComeBack) {
    load();
    end->DisableObj();
    // Hiding twice and showing once must still bring everything back: the states are set outright,
    // neither toggled nor counted.
    end->DisableObj();
    EXPECT_FALSE(markers->activeSelf());
    EXPECT_FALSE(markers->getComponent<engine::Canvas>()->enabled());
    // An object with a canvas group stays active and only turns transparent, unlike the other two
    // kinds.
    EXPECT_TRUE(grouped->activeSelf());
    EXPECT_EQ(grouped->getComponent<engine::CanvasGroup>()->alpha, 0);
    EXPECT_FALSE(plain->activeSelf());
    end->EnableObj();
    EXPECT_TRUE(markers->activeSelf());
    EXPECT_TRUE(markers->getComponent<engine::Canvas>()->enabled());
    EXPECT_EQ(grouped->getComponent<engine::CanvasGroup>()->alpha, 1);
    EXPECT_TRUE(plain->activeSelf());
}

/// Two ends of one level in either order, or the same end twice: the first holds.
struct EndsCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the suite and hold
    // only letters, digits and underscores.
    const char* name;
    bool firstWins, secondWins;
};

class LevelEndOrderTest : public LevelEndTest, public ::testing::WithParamInterface<EndsCase> {};

TEST_P(LevelEndOrderTest, TheFirstEndHoldsAndTheOtherCallDoesNothing) {
    const EndsCase& c = GetParam();
    load(7);
    auto endAs = [&](bool won) { won ? end->GameCompleteFunc() : end->GameOverFunc(); };
    endAs(c.firstWins);
    // 0.1 s is less than kCompletePanelDelay, so after a win the second end arrives while the
    // panel is still pending. The 0.5 s that follow take the clock to 0.6 s, well past the 0.2 s
    // delay.
    seconds(0.1f);
    endAs(c.secondWins);
    seconds(0.5f);
    EXPECT_EQ(complete()->activeInHierarchy(), c.firstWins);
    EXPECT_EQ(over()->activeInHierarchy(), !c.firstWins);
    EXPECT_EQ(end->IsGameComplete, c.firstWins);
    EXPECT_EQ(engine.prefs().getInt("Level7Completed"), c.firstWins ? 1 : 0)
        << "a lost mission is never recorded as done";
    // The losing call has to be silent too, so a warning anywhere in the last 1000 log lines fails
    // the test.
    for (const auto& line : engine.log().last(1000))
        EXPECT_NE(line.level, engine::Log::Level::Warning) << line.text;
}

INSTANTIATE_TEST_SUITE_P(Orders, LevelEndOrderTest,
                         ::testing::Values(EndsCase{"TwoCompletions", true, true},
                                           EndsCase{"TwoGameOvers", false, false},
                                           EndsCase{"WonThenLost", true, false},
                                           EndsCase{"LostThenWon", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelEndTest, RepeatedGameOversLeaveTheEndStateOfOne) {
    load();
    // The losses come on successive frames, as from a caller that reports the defeat on each frame
    // until the scene changes.
    for (int i = 0; i < 5; ++i) {
        end->GameOverFunc();
        frames(1);
    }
    EXPECT_TRUE(over()->activeInHierarchy());
    EXPECT_FALSE(plain->activeSelf());
    end->EnableObj();  // the action camera's end: no later loss hides them again
    end->GameOverFunc();
    EXPECT_TRUE(plain->activeSelf());
    // The complete panel's parent is still transparent, so no loss has started the winning fade.
    EXPECT_EQ(parentAlpha(complete()), 0);
}

struct KeysCase {
    int mission;
    const char* dog;  ///< the key written, or null
};

class LevelEndKeysTest : public LevelEndTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(LevelEndKeysTest, RecordsTheMissionUnlocksItsDogAndShowsThePanelLater) {
    const KeysCase& c = GetParam();
    load(c.mission);
    end->GameCompleteFunc();
    // At 0.1 s the 0.2 s delay is still running; the next wait brings the clock to 0.3 s, when the
    // panel must be up.
    seconds(0.1f);
    EXPECT_FALSE(complete()->activeInHierarchy());
    seconds(0.2f);
    EXPECT_TRUE(complete()->activeInHierarchy());
    // All three dogs are read for each mission, so unlocking a wrong or an extra dog fails as
    // well. The test of c.dog comes first because building a string from null is undefined.
    for (const char* dog : {"Dog2", "Dog3", "Dog4"})
        EXPECT_EQ(engine.prefs().getInt(dog), c.dog && std::string(dog) == c.dog ? 1 : 0) << dog;
    // Numbers 0 and 31 lie just outside the recorded range. For mission 0 the expected value is 0
    // throughout: completing it records nothing.
    for (int n = 0; n <= 31; ++n)
        EXPECT_EQ(engine.prefs().getInt("Level" + std::to_string(n) + "Completed"),
                  n == c.mission && n >= 1 && n <= 30 ? 1 : 0)
            << n;
}

// The first three cases are the dog missions, 21 is a recorded mission without a dog, and 0 is
// below the range.
INSTANTIATE_TEST_SUITE_P(Missions, LevelEndKeysTest,
                         ::testing::Values(KeysCase{6, "Dog2"}, KeysCase{14, "Dog3"},
                                           KeysCase{20, "Dog4"}, KeysCase{21, nullptr},
                                           KeysCase{0, nullptr}));

/// Every distinct text a read-out shows, frame by frame, and its colour at the end.
struct Shown {
    std::vector<std::string> texts;
    // Compares with the last entry only, so a number held for several frames is stored once, while
    // a text that came back after another would be stored again and break the expected list.
    void see(const engine::Text& t) {
        if (texts.empty() || texts.back() != t.text) texts.push_back(t.text);
    }
};

TEST_F(LevelEndTest, TheShotsCountUpPartByPartThenTheTotalFivePerFrame) {
    load();
    // The zero chest count covers a part without hits, and 47 is no multiple of five, so the last
    // step of the total has to be a short one.
    score->HeadShootCounter = 3;
    score->ChestShootCounter = 0;
    score->LegShootCounter = 2;
    score->ArmShootCounter = 1;
    score->LevelTotalScore = 47;
    using H = GameOverAndCompleteHandler;
    engine::Text *head = &readOut(&H::HeadShootObj), *chest = &readOut(&H::ChestShootObj),
                 *leg = &readOut(&H::LegShootObj), *arm = &readOut(&H::ArmShootObj),
                 *total = &readOut(&H::TotalScore);
    // No count-up writes a dash, so any other text proves that the read-out's count has begun.
    head->text = chest->text = leg->text = arm->text = total->text = "-";
    std::map<engine::Text*, Shown> shown;
    int totalFrames = 0;
    end->GameCompleteFunc();
    // This stops at 1.6 s, 0.1 s before the head count is due at 0.2 + 1.5 = 1.7 s.
    seconds(0.2f + 1.5f - 0.1f);
    EXPECT_EQ(head->text, "-") << "the count-up waits 1.5 s after the panel";
    // The total turning white marks the end of the whole chain; the limit of 90 frames keeps a
    // chain that never ends from hanging the test.
    for (int f = 0; f < 90 && total->color != engine::Color::white(); ++f) {
        frames(1);
        for (engine::Text* t : {head, chest, leg, arm, total})
            shown[t].see(*t);
        if (total->text != "-") ++totalFrames;
    }
    // A body part's count starts at 0, so 3 hits show four numbers and a part without hits shows a
    // single 0. The total has no such 0 and begins at 5.
    EXPECT_EQ(shown[head].texts, (std::vector<std::string>{"-", "0", "1", "2", "3"}));
    EXPECT_EQ(shown[chest].texts, (std::vector<std::string>{"-", "0"}));
    EXPECT_EQ(shown[leg].texts, (std::vector<std::string>{"-", "0", "1", "2"}));
    EXPECT_EQ(shown[arm].texts, (std::vector<std::string>{"-", "0", "1"}));
    std::vector<std::string> fives{"-"};
    for (int i = 5; i <= 45; i += 5)
        fives.push_back(std::to_string(i));
    fives.push_back("47");
    EXPECT_EQ(shown[total].texts, fives) << "the multiples of five, then the total";
    // Nine multiples from 5 to 45 and then 47 make ten frames. The loop ends on white, so the
    // colour must change in the frame that shows 47; one frame later would give 11.
    EXPECT_EQ(totalFrames, 10);
    for (engine::Text* t : {head, chest, leg, arm, total})
        EXPECT_EQ(t->color, engine::Color::white());
}

TEST_F(LevelEndTest, ANoughtTotalLeavesItsReadOutAsTheSceneSetIt) {
    load();
    score->ArmShootCounter = 1;
    engine::Text& total = readOut(&GameOverAndCompleteHandler::TotalScore);
    total.text = "-";
    end->GameCompleteFunc();
    // The five steps are the 0 of head, chest and leg, then 0 and 1 for the arm; the last 0.5 s is
    // slack. The arm's 1 shows that the chain got to its last part, so the untouched dash is not
    // just a total still waiting.
    seconds(0.2f + 1.5f + 0.1f * 5 + 0.5f);
    EXPECT_EQ(readOut(&GameOverAndCompleteHandler::ArmShootObj).text, "1");
    EXPECT_EQ(total.text, "-");
}

TEST_F(LevelEndTest, TheVehiclePanelCountsOnlyTheTotalAtOnce) {
    load();
    // The vehicle flag counts only while ScorePanelActive is clear, so both have to be set.
    end->ScorePanelActive = false;
    end->VehicleScorePanel = true;
    score->LevelTotalScore = 50;
    end->GameCompleteFunc();
    // Far less than the 1.5 s head delay has passed since the panel, so a changed total proves
    // that the vehicle panel skips that wait.
    seconds(0.2f + 2.f / 30);
    EXPECT_NE(readOut(&GameOverAndCompleteHandler::TotalScore).text, "0") << "counting already";
    // 50 at five numbers a frame takes ten frames.
    frames(10);
    EXPECT_EQ(readOut(&GameOverAndCompleteHandler::TotalScore).text, "50");
    EXPECT_EQ(readOut(&GameOverAndCompleteHandler::HeadShootObj).text, "0") << "untouched";
    EXPECT_FALSE(end->VehicleScorePanel);
}

TEST_F(LevelEndTest, ACallerStoppingTimeStillGetsTheWholePanelKeysAndFade) {
    load(14);
    score->HeadShootCounter = 2;
    score->LevelTotalScore = 12;
    score->PointsText->text = "1250";
    end->GameCompleteFunc();
    // Time stops before the 0.2 s panel delay has run out, so the panel, the count-ups and the
    // fade all have to come from the unscaled clock.
    engine.time().setTimeScale(0);
    seconds(0.3f);
    ASSERT_TRUE(complete()->activeInHierarchy());
    EXPECT_EQ(engine.prefs().getInt("Level14Completed"), 1);
    EXPECT_EQ(engine.prefs().getInt("Dog3"), 1);
    EXPECT_EQ(score->GameCompletePointText->text, "1250");
    // The head shows 0, 1 and 2 and the other three parts one 0 each: six steps of 0.1 s. The
    // seventh step and the 0.3 s leave room for the total's 5, 10 and 12.
    seconds(1.5f + 0.1f * 7 + 0.3f);
    EXPECT_EQ(readOut(&GameOverAndCompleteHandler::TotalScore).text, "12");
    EXPECT_FLOAT_EQ(parentAlpha(complete()), 1) << "faded in on the unscaled clock";
}

TEST_F(LevelEndTest, TheStarsAndTheOverPanelsButtonsComeFromTheirClips) {
    load();
    end->GameCompleteFunc();
    // The star clip starts with the panel, so the panel's delay is added to the third star's time.
    seconds(0.2f + cm::kStarTimes[2] + 0.1f);
    engine::GameObject* stars =
        engine.find("Level End Canvas/GameComplete Parent/GameComplete/Stars");
    ASSERT_NE(stars, nullptr);
    for (const char* star : {"Star1", "Star2", "Star3"})
        EXPECT_TRUE(stars->findChild(star) && stars->findChild(star)->activeSelf()) << star;

    // A level that has been won ignores a loss, so the over panel needs a fresh scene; `end` and
    // over() refer to the new one from here on.
    load();
    end->GameOverFunc();
    engine::GameObject* buttons = over()->child(GameOverAndCompleteHandler::kOverPanelChild);
    EXPECT_FALSE(buttons->activeSelf());
    // The image is there before the clip's event and gone after it: the component is removed, not
    // switched off.
    EXPECT_NE(over()->getComponent<engine::Image>(), nullptr);
    seconds(cm::kOverButtonsTime + 0.1f);
    EXPECT_TRUE(buttons->activeSelf());
    EXPECT_EQ(over()->getComponent<engine::Image>(), nullptr);
}

// The rating preference is set before load() because the offer is already hidden when load()
// returns.
TEST_F(LevelEndTest, ARatedGameHidesTheOfferAndMissingPanelsAreLoggedOnce) {
    engine.prefs().setInt("UserRateIt", 1);
    load();
    EXPECT_FALSE(end->RateUsPanel->activeSelf());
    end->GameOver = nullptr;
    end->GameOverFunc();
    end->GameOverFunc();
    size_t lines = 0;
    for (const auto& line : engine.log().last(1000))
        lines += line.text.find("no over panel to show") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

}  // namespace
}  // namespace game
