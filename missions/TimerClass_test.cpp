// The mission timer: its display, the count once a second from 1 s, the outcome at zero in
// the order of its modes, applied once, and a time that is not a number.
#include "missions/TimerClass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/testing/GameTest.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemyAI.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "missions/GameOverAndCompleteHandler.h"

namespace game {
namespace {

// Shared fixture: build makes the scene and fills these pointers, so a test calls it before it
// touches any of them.
class TimerTest : public content::testing::GameTest {
protected:
    TimerClass* timer = nullptr;
    engine::Text* text = nullptr;
    GameOverAndCompleteHandler* end = nullptr;
    engine::GameObject *over = nullptr, *complete = nullptr, *zombies = nullptr;

    // Builds a level end with its two panels, a timer with its text, and the object for the case
    // without a mode, all three switchable objects starting inactive. An empty modes function
    // leaves the timer with no mode set.
    void build(float time, const std::function<void(TimerClass&)>& modes = {}) {
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            end = &s.create("End").addComponent<GameOverAndCompleteHandler>();
            over = &s.create("GameOver", &s.create("Over parent"));
            complete = &s.create("GameComplete", &s.create("Complete parent"));
            over->setActive(false);
            complete->setActive(false);
            end->GameOver = over;
            end->GameComplete = complete;
            engine::GameObject& t = s.create("Timer");
            timer = &t.addComponent<TimerClass>();
            timer->time = time;
            text = &s.create("txt").addComponent<engine::Text>();
            timer->txt = text;
            zombies = &s.create("Zombies");
            zombies->setActive(false);
            timer->ObjInstantiateZombiesForKillingFriendlyPlayer = zombies;
            // Runs last in the scene setup, so a test can override what was set above, such as
            // taking the text away again.
            if (modes) modes(*timer);
        }));
        // One frame lets the timer start and show its first text before the test looks at it.
        frames(1);
    }
    /// An enemy soldier that starts and lists itself with the enemy manager.
    engine::GameObject& enemy() {
        engine::GameObject& g = engine.createObject("Enemy");
        g.addComponent<CharacterStats>();
        g.addComponent<EnemyAI>();
        frames(1);
        return g;
    }
};

struct ShowCase {
    float time;
    const char* shown;
};

class TimerShowTest : public TimerTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(TimerShowTest, ShowsMinutesAndSeconds) {
    build(GetParam().time);
    EXPECT_EQ(text->text, GetParam().shown);
}

// 59.5 and 0.5 check that fractions are cut off, not rounded up to 1:00 or 0:01; 600 checks that
// minutes may take two digits.
INSTANTIATE_TEST_SUITE_P(Times, TimerShowTest,
                         ::testing::Values(ShowCase{130, "2:10"}, ShowCase{59.5f, "0:59"},
                                           ShowCase{600, "10:00"}, ShowCase{0.5f, "0:00"}));

TEST_F(TimerTest, CountsDownEverySecondFromTheFirstAndActsAtZeroInTheSameFrame) {
    build(2, [](TimerClass& t) { t.HostageRescue = true; });
    // 0.9 s is still before the first decrement and 1.1 s is after it, which pins the first step
    // to one second.
    seconds(0.9f);
    EXPECT_EQ(text->text, "0:02");
    seconds(0.2f);
    EXPECT_EQ(text->text, "0:01");
    EXPECT_FALSE(end->IsGameComplete);
    // Stops as soon as the decrement has brought the time to zero; the single frame after it is
    // all the timer gets to show 0:00 and complete.
    until([&] { return timer->time <= 0; }, 2);
    frames(1);
    EXPECT_EQ(text->text, "0:00");
    EXPECT_TRUE(end->IsGameComplete);
    EXPECT_TRUE(TimerClass::TimerOver);
}

// PointForEnemies2 with a living enemy keeps the outcome open, so the timer runs on: from 1, four
// seconds take it well below zero while the text must stay at 0:00.
TEST_F(TimerTest, NeverShowsANegativeTime) {
    build(1, [](TimerClass& t) { t.PointForEnemies2 = true; });
    enemy();  // it waits for the last enemy, counting on below zero
    seconds(4);
    EXPECT_LT(timer->time, 0);
    EXPECT_EQ(text->text, "0:00");
    EXPECT_FALSE(end->IsGameComplete);
}

// One bit per mode, so that a case can set several at once and test which one wins.
enum TimerFlag : unsigned {
    kHostage = 1,
    kDoctor = 2,
    kPoint = 4,
    kFriendly = 8,
    kPoint2 = 16,
};

// The flags and enemyLeft are the input; the last four fields are the expected results after the
// time has run out.
struct OutcomeCase {
    const char* name;
    unsigned flags;
    bool enemyLeft;
    bool completed, lost, zombies, restartWritten;
};

class OutcomeTest : public TimerTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OutcomeTest, TheFirstModeThatHoldsDecides) {
    const OutcomeCase& c = GetParam();
    build(1, [&](TimerClass& t) {
        t.HostageRescue = c.flags & kHostage;
        t.ProtectDoctor = c.flags & kDoctor;
        t.PointForEnemies = c.flags & kPoint;
        t.ProtectFriendly = c.flags & kFriendly;
        t.PointForEnemies2 = c.flags & kPoint2;
    });
    if (c.enemyLeft) enemy();
    // The time starts at 1, so the one decrement at 1 s reaches zero and the remaining half second
    // leaves frames for the outcome.
    seconds(1.5f);
    EXPECT_EQ(end->IsGameComplete, c.completed);
    EXPECT_EQ(over->activeSelf(), c.lost);
    EXPECT_EQ(zombies->activeSelf(), c.zombies);
    EXPECT_EQ(timer->gameObject().activeSelf(), !c.zombies) << "no mode: the timer goes off";
    // The scene's name is Test; only the ProtectDoctor branch writes it, so the comparison is
    // false for the other modes.
    EXPECT_EQ(engine.prefs().getString("RestartLevelName") == "Test", c.restartWritten);
}

// Pairs of flags check the priority between modes. The cases with an enemy left show that only
// PointForEnemies2 waits for it: friendly_before_point2 completes although the soldier lives,
// while point2_waits neither completes nor loses.
INSTANTIATE_TEST_SUITE_P(
    Modes, OutcomeTest,
    ::testing::Values(
        OutcomeCase{"hostage", kHostage, true, true, false, false, false},
        OutcomeCase{"hostage_before_point", kHostage | kPoint, false, true, false, false, false},
        OutcomeCase{"doctor", kDoctor, false, true, false, false, true},
        OutcomeCase{"point_loses", kPoint, false, false, true, false, false},
        OutcomeCase{"point_before_friendly", kPoint | kFriendly, false, false, true, false, false},
        OutcomeCase{"friendly_before_point2", kFriendly | kPoint2, true, true, false, false, false},
        OutcomeCase{"point2_no_enemy", kPoint2, false, true, false, false, false},
        OutcomeCase{"point2_waits", kPoint2, true, false, false, false, false},
        OutcomeCase{"no_flag", 0, false, false, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimerTest, TheTimedModeCompletesWhenTheLastEnemyDies) {
    build(1, [](TimerClass& t) { t.PointForEnemies2 = true; });
    engine::GameObject& last = enemy();
    // Two seconds beyond the end of the time show that the wait itself does not complete the
    // mission.
    seconds(3);
    EXPECT_FALSE(end->IsGameComplete);
    // Destroying the soldier empties the reference in the manager's list, and the timer notices in
    // one of the next frames.
    engine.destroy(last);
    frames(2);
    EXPECT_TRUE(end->IsGameComplete);
}

TEST_F(TimerTest, TheOutcomeIsAppliedOnce) {
    build(1, [](TimerClass& t) { t.PointForEnemies = true; });
    seconds(1.5f);
    ASSERT_TRUE(over->activeSelf());
    // The panel is switched off by hand; a second GameOverFunc call would switch it on again and
    // fail the last check.
    over->setActive(false);
    seconds(1);
    EXPECT_FALSE(over->activeSelf()) << "the loss is not applied again each frame";
}

TEST_F(TimerTest, TheDoctorsSceneIsWrittenOnce) {
    build(1, [](TimerClass& t) { t.ProtectDoctor = true; });
    seconds(1.5f);
    ASSERT_EQ(engine.prefs().getString("RestartLevelName"), "Test");
    // Another value is put over the saved one, so a repeated write would show as Test coming back.
    engine.prefs().setString("RestartLevelName", "Elsewhere");
    seconds(1);
    EXPECT_EQ(engine.prefs().getString("RestartLevelName"), "Elsewhere");
}

TEST_F(TimerTest, ATimeThatIsNotANumberLeavesTheTimerIdle) {
    // PointForEnemies is set so that a timer that acted in spite of its invalid time would show
    // the lost panel.
    build(std::nanf(""), [](TimerClass& t) { t.PointForEnemies = true; });
    seconds(2);
    EXPECT_TRUE(engine.log().contains("its time is not a number"));
    EXPECT_FALSE(over->activeSelf());
    // Idle also means no display: the text keeps the empty string it was created with.
    EXPECT_EQ(text->text, "");
}

TEST_F(TimerTest, ATimerWithoutItsTextIsLoggedAndStillActs) {
    build(1, [](TimerClass& t) {
        t.HostageRescue = true;
        // Undoes the assignment in build, so the timer has nowhere to write while its mode must
        // still complete the mission.
        t.txt = nullptr;
    });
    seconds(1.5f);
    EXPECT_TRUE(engine.log().contains("has no text"));
    EXPECT_TRUE(end->IsGameComplete);
}

}  // namespace
}  // namespace game
