// The score HUD: the stored balance in every read-out at start, the count-up that stores at
// once and shows one number a frame, overlapping count-ups, the refused negative amount, the
// popup that rises, fades and restarts, its test key, and the head-shot splash counter.
#include "missions/ScorePoints.h"

#include <gtest/gtest.h>

#include "content/missions/MissionScore.h"
#include "content/testing/GameTest.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "missions/MissionNames.h"
#include "missions/ScoreSpawning.h"
#include "missions/TextIncrementer.h"

namespace game {
namespace {

// Builds a scene with one score object and its read-outs. The raw pointers belong to the scene
// loaded last, so a second load() in one test replaces them all.
class ScoreTest : public content::testing::GameTest {
protected:
    ScorePoints* score = nullptr;
    engine::Text *points = nullptr, *popup = nullptr, *menu = nullptr, *stages = nullptr;
    engine::Animator* panel = nullptr;

    // With `store` false nothing is written to the prefs, so the points key stays absent and start
    // has to fall back on its default. The read-outs not set here stay null, which start and the
    // count-ups have to tolerate.
    void load(float stored, bool store = true) {
        if (store) engine.prefs().setFloat(pref::kPoints, stored);
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            score = &s.create("Score").addComponent<ScorePoints>();
            // Listens for the Y key, which only the restart test presses.
            s.create("Score").addComponent<ScoreSpawning>();
            engine::GameObject& box = s.create("PointsBox");
            panel = &box.addComponent<engine::Animator>();
            auto ctl = std::make_shared<engine::AnimatorController>("Points");
            // A second state beside the score one gives the layer somewhere else to be, so finding
            // it in the score state after a count-up means something.
            ctl->addLayer("Base").addState("Idle");
            ctl->layers[0].addState(std::string(anim::kScorePanel));
            panel->setRuntimeAnimatorController(ctl);
            // The text is a child of the object that carries the animator; the vehicle test
            // expects a count-up of this text to play that panel.
            points = &s.create("PointsText", &box).addComponent<engine::Text>();
            score->PointsText = points;
            menu = &s.create("MainMenuPointText").addComponent<engine::Text>();
            stages = &s.create("LevelSelectionPointText").addComponent<engine::Text>();
            score->MainMenuPointText = menu;
            score->LevelSelectionPointText = stages;
            engine::GameObject& label = s.create("TextForPointsSpawning");
            label.addComponent<engine::RectTransform>();
            popup = &label.addComponent<engine::Text>();
            // Inactive at first, so that an active label later proves the popup switched it on.
            label.setActive(false);
            score->TextForPointsSpawning = &label;
        }));
        // One frame lets start run and fill the read-outs before a test looks at them.
        frames(1);
    }
};

TEST_F(ScoreTest, TheStoredBalanceShowsAtStartWithoutADecimalPointWhenWhole) {
    load(0, false);
    for (engine::Text* t : {points, menu, stages})
        EXPECT_EQ(t->text, "0") << "a new player";
    load(1250);
    for (engine::Text* t : {points, menu, stages})
        EXPECT_EQ(t->text, "1250");
    EXPECT_EQ(ScorePoints::pointsText(12.5f), "12.5");
}

TEST_F(ScoreTest, AVehicleCountsUpFromTheBalanceThenTurnsWhiteAndPlaysThePanel) {
    load(100);
    score->VehicleDestroyPoints = 50;
    score->AddVehiclePoints();
    EXPECT_FLOAT_EQ(engine.prefs().getFloat(pref::kPoints), 150);
    // The first number is shown inside AddVehiclePoints itself, before a frame has passed, so it
    // is recorded ahead of the loop.
    std::vector<std::string> seen{points->text};
    // The limit of 60 frames ends the loop if the text never turns white; the size check below
    // then fails.
    for (int f = 0; f < 60 && points->color != engine::Color::white(); ++f) {
        EXPECT_EQ(points->color, engine::Color::red());
        frames(1);
        seen.push_back(points->text);
    }
    // From 100 to 150 is 51 numbers: the one recorded at once and 50 more, a frame each. The frame
    // that turns the text white still reads 150 and makes the 52nd entry.
    ASSERT_EQ(seen.size(), 52u) << "one number a frame, then the white frame";
    for (int i = 0; i <= 50; ++i)
        EXPECT_EQ(seen[size_t(i)], std::to_string(100 + i));
    EXPECT_EQ(points->text, "150");
    // The animator's state is read one frame after the text has turned white.
    frames(1);
    EXPECT_TRUE(panel->getCurrentStateInfo(0).isName(anim::kScorePanel));
}

TEST_F(ScoreTest, ANoughtAmountShowsTheBalanceForOneStepAndEnds) {
    load(40);
    // With nothing to add, the start and end of the count are both 40: that number shows red at
    // once, and the next frame ends the routine in white.
    score->startRoutine(score->TextIncrement(points, 0, ScorePoints::kCountStep));
    EXPECT_EQ(points->text, "40");
    EXPECT_EQ(points->color, engine::Color::red());
    frames(1);
    EXPECT_EQ(points->color, engine::Color::white());
    EXPECT_FLOAT_EQ(engine.prefs().getFloat(pref::kPoints), 40);
}

TEST_F(ScoreTest, OverlappingCountUpsEndOnTheStoredBalance) {
    load(0);
    score->startRoutine(score->TextIncrement(points, 50, ScorePoints::kCountStep));
    frames(5);
    // The balance is 50 by now, although the text has only reached 5, because the first call
    // stored its amount before counting. This one therefore counts from 50 and stores 55.
    score->startRoutine(score->TextIncrement(points, 5, ScorePoints::kCountStep));
    frames(10);  // the second (50 .. 55) has ended; the first is still on its way
    // The first count-up needs 51 frames in all and gets 75. Its own end is 50, so a routine that
    // finished on its own number would leave the text 5 short.
    frames(60);
    EXPECT_EQ(points->text, "55") << "the last to end shows what is stored, not its own end";
    EXPECT_EQ(points->color, engine::Color::white());
}

TEST_F(ScoreTest, ACountUpStoresAtOnceAndShowsOneNumberAFrame) {
    // A fractional balance tells truncation from rounding: 10.7 has to show as 10 and 13.7 as 13,
    // while the stored value keeps its fraction.
    load(10.7f);
    score->startRoutine(score->TextIncrement(points, 3, ScorePoints::kCountStep));
    EXPECT_FLOAT_EQ(engine.prefs().getFloat(pref::kPoints), 13.7f);
    EXPECT_EQ(points->text, "10");
    EXPECT_EQ(points->color, engine::Color::red());
    for (const char* shown : {"11", "12", "13"}) {
        frames(1);
        EXPECT_EQ(points->text, shown);
    }
    frames(1);
    EXPECT_EQ(points->color, engine::Color::white());
}

TEST_F(ScoreTest, ANegativeAmountIsRefusedRatherThanCountedForever) {
    load(50);
    score->startRoutine(score->TextIncrement(points, -5, ScorePoints::kCountStep));
    frames(2);
    EXPECT_FLOAT_EQ(engine.prefs().getFloat(pref::kPoints), 50);
    EXPECT_EQ(points->text, "50");
    EXPECT_TRUE(engine.log().contains("refused"));
}

TEST_F(ScoreTest, ThePopupRisesFromTheLowerHalfAndFades) {
    load(0);
    popup->text = "25+";
    score->TextSpawningCoroutineStart();
    auto* rect = popup->gameObject().getComponent<engine::RectTransform>();
    ASSERT_TRUE(popup->gameObject().activeSelf());
    // The call has already run the routine up to its first wait, so this position includes one
    // rise of 15 units. The random x lies from 40 up to 1240, the 1280 units of width less the
    // margin of 40 on each side.
    const engine::Vec2 at = rect->anchoredPosition;
    EXPECT_GE(at.x, 40 + 0.f);
    EXPECT_LT(at.x, 1280 - 40 + 0.f);
    EXPECT_LT(at.y, 360 + 15.f) << "placed below half the screen, then one rise";
    frames(1);
    EXPECT_GT(rect->anchoredPosition.y, at.y);
    EXPECT_LT(popup->color.a, 1);
    // At 1.2 alpha a second a full fade takes about 0.83 s, so one second is enough.
    seconds(1);
    EXPECT_LE(popup->color.a, 0);
    EXPECT_TRUE(popup->gameObject().activeSelf()) << "it stays until the next popup";
    // A popup that has faded must also stop moving, which shows that its routine has ended and is
    // not running on invisibly.
    const float stopped = rect->anchoredPosition.y;
    frames(3);
    EXPECT_EQ(rect->anchoredPosition.y, stopped);
}

TEST_F(ScoreTest, ANewHitRestartsThePopupElsewhereAndTheKeyRaisesIt) {
    load(0);
    popup->text = "25+";
    score->TextSpawningCoroutineStart();
    frames(10);
    EXPECT_LT(popup->color.a, 1);
    // At 30 frames a second this is 0.04. After the restart the alpha is 0.96 and then 0.92; if
    // the first routine were still fading the same label, the second value would be 0.88.
    constexpr float kStep = ScorePoints::kPopupFadeRate / 30;  // a frame's fade
    score->TextSpawningCoroutineStart();
    EXPECT_NEAR(popup->color.a, 1 - kStep, 1e-4) << "back to full, one step in";
    frames(1);
    EXPECT_NEAR(popup->color.a, 1 - 2 * kStep, 1e-4) << "the first popup's routine has stopped";
    // The label has to be fully faded before the key is pressed, so that an alpha of 0.96 can only
    // come from a new popup.
    seconds(1);
    ASSERT_LE(popup->color.a, 0);
    input.once.push_back([](engine::Input& in) { in.setKey("Y", true); });
    frames(1);
    EXPECT_NEAR(popup->color.a, 1 - kStep, 1e-4) << "Y raises it again";
    EXPECT_EQ(popup->text, "25+");
}

// Builds the head-shot splash hidden, as it is between shots; each test shows it through
// showSplash().
class SplashCounterTest : public content::testing::GameTest {
protected:
    engine::GameObject* splash = nullptr;
    TextIncrementer* counter = nullptr;
    engine::Text* shown = nullptr;

    void SetUp() override {
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            splash = &s.create("HeadShotSplash");
            content::missions::addSplashCounter(s, *splash);
            splash->setActive(false);
        }));
        frames(1);
    }
    // Shows the splash as a head shot does. The instance is fetched after the activation, and
    // Reset comes last, on a live counter.
    void showSplash() {
        splash->setActive(true);
        counter = TextIncrementer::Instance.get();
        ASSERT_NE(counter, nullptr);
        counter->Reset();
        shown = counter->getComponent<engine::Text>();
    }
    // The index is not checked; the tests use 0 to 2, for the holes at 10, 20 and 30.
    bool hole(size_t i) const { return counter->BulletHolesObjs[i]->activeSelf(); }
};

TEST_F(SplashCounterTest, CountsANumberAFrameShowsTheHolesStopsAt35AndHides) {
    showSplash();
    std::vector<int> seen;
    for (int f = 0; f < 40; ++f) {
        frames(1);
        // Only changes are recorded, so the frames in which the count stands at 35 add nothing.
        if (seen.empty() || seen.back() != counter->i) seen.push_back(counter->i);
        const int i = counter->i;
        for (size_t h = 0; h < 3; ++h) {
            const int at = 10 * int(h + 1);
            // Each hole is checked on both sides of its threshold: the first must be hidden at 9
            // and shown at 10. Other counts are not checked.
            if (i == at - 1 || i == at) {
                EXPECT_EQ(hole(h), i == at) << i;
            }
        }
    }
    ASSERT_GE(seen.size(), 35u);
    for (int i = 0; i < 35; ++i)
        EXPECT_EQ(seen[size_t(i)], i + 1);
    EXPECT_EQ(shown->text, "35") << "it stops there";
    EXPECT_FALSE(counter->RunLoop);
    // The 40 frames have already used up part of the wait after the stop, so another half second
    // is sure to pass its end.
    seconds(0.5f);
    EXPECT_FALSE(splash->activeSelf()) << "hidden 0.5 s after the stop";

    showSplash();  // the next head shot counts again with the holes hidden
    EXPECT_FALSE(hole(0));
    frames(3);
    EXPECT_EQ(counter->i, 3);
}

TEST_F(SplashCounterTest, AResetMidCountHidesTheHolesButCarriesTheNumberOn) {
    showSplash();
    frames(15);
    ASSERT_TRUE(hole(0));
    const int at = counter->i;
    counter->Reset();
    EXPECT_FALSE(hole(0));
    frames(1);
    // A count begun afresh would stand near 1 here, not above 13.
    EXPECT_GT(counter->i, at - 2) << "the live routines carry the number on";
    EXPECT_TRUE(hole(0)) << "the passed threshold's hole returns";
}

}  // namespace
}  // namespace game
