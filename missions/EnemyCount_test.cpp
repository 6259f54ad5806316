// The soldier counter: its three set-ups, the objective-marker check, completion 1 s after the
// check passes, once however often the end step is called.
#include "missions/EnemyCount.h"

#include <gtest/gtest.h>

#include <string>

#include "content/testing/GameTest.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"

namespace game {
namespace {

// Builds the mission object in the variants that start() tells apart, with an end handler whose
// panel can be watched.
class EnemyCountTest : public content::testing::GameTest {
protected:
    EnemyCount* counter = nullptr;
    GameOverAndCompleteHandler* end = nullptr;
    engine::GameObject* complete = nullptr;
    engine::Text *left = nullptr, *label = nullptr;

    /// A counter with `children` targets below it and, with `waves`, a controller beside it.
    void build(int children, std::vector<int> waves, bool textFlag, bool loop,
               const std::function<void(engine::Scene&)>& more = {}) {
        // A fatal assertion leaves build() at once, so the pointers below are not used after a
        // failed scene.
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            end = &s.create("End").addComponent<GameOverAndCompleteHandler>();
            complete = &s.create("GameComplete");
            complete->setActive(false);
            // The end handler gets a real panel, so a test can see the completion itself and not
            // just the flag.
            end->GameComplete = complete;
            engine::GameObject& root = s.create("Mission");
            for (int i = 0; i < children; ++i)
                s.create("Target", &root);
            // An empty list means no controller at all, whereas {0} means a controller with one
            // wave of no points; the two lead start() down different routes.
            if (!waves.empty()) {
                auto& mission = root.addComponent<KillAllEnemies_EnemiesInstantiatingMission>();
                // The counter reads the waves from a disabled controller too, so its total is
                // ready before the first wave.
                mission.setEnabled(false);  // the briefing has not ended
                mission.Loop = loop;
                // Just the number of points matters to the count, so the positions stay at their
                // defaults.
                for (int n : waves)
                    mission.enemiesInstantiation.emplace_back().PositionsOfInstantiation.resize(
                        size_t(n));
            }
            counter = &root.addComponent<EnemyCount>();
            counter->KillAllEnemies = true;
            counter->EnemyLeftTextEnableOrDisable = textFlag;
            engine::GameObject& labelObj = s.create("Label");
            // Starts hidden, so that a shown label proves start() switched it on.
            labelObj.setActive(false);
            label = &labelObj.addComponent<engine::Text>();
            left = &s.create("EnemyLeft", &labelObj).addComponent<engine::Text>();
            counter->EnemyLeft = left;
            // Runs last in the builder: the callback may use counter, which is assigned by now,
            // and still acts before the first frame.
            if (more) more(s);
        }));
        frames(1);
    }
};

// One row: what is built, then the count, boss flag, label state and read-out text expected from
// it.
struct SetUpCase {
    const char* name;
    int children;
    std::vector<int> waves;
    bool textFlag, loop;
    int counter;
    bool boss, labelShown;
    const char* shown;
};

// Joins the fixture to gtest's parameter interface, so build() is available to each row.
class EnemyCountSetUpTest : public EnemyCountTest,
                            public ::testing::WithParamInterface<SetUpCase> {};

TEST_P(EnemyCountSetUpTest, TakesItsCountFromItsSetUp) {
    const SetUpCase& c = GetParam();
    build(c.children, c.waves, c.textFlag, c.loop);
    EXPECT_EQ(EnemyCount::Instance.get(), counter);
    EXPECT_EQ(counter->Counter, c.counter);
    EXPECT_EQ(counter->BossLevel, c.boss);
    EXPECT_EQ(label->gameObject().activeSelf(), c.labelShown);
    EXPECT_EQ(left->text, c.shown);
    // The caption is written just when the label is shown; in the other rows it is not checked.
    if (c.labelShown) {
        EXPECT_EQ(label->text, "Enemy Left : ");
    }
}

// The first two rows fall back to the children, for want of a controller or of the flag. The
// looping row ignores both its 2 children and its 5 points and stays at 0. In the last two rows
// the waves win, even when they add up to 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, EnemyCountSetUpTest,
    ::testing::Values(SetUpCase{"children", 3, {}, true, false, 3, true, false, ""},
                      SetUpCase{"flag_clear", 2, {2, 3}, false, false, 2, true, false, ""},
                      SetUpCase{"looping_waves", 2, {2, 3}, true, true, 0, false, false, ""},
                      SetUpCase{"waves", 1, {2, 3}, true, false, 5, false, true, "5"},
                      SetUpCase{"no_waves", 0, {0}, true, false, 0, false, true, "0"}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers a hidden first marker, a hidden second one, all shown, and an empty list.
TEST_F(EnemyCountTest, TheMarkerCheckStopsAtTheFirstHiddenMarker) {
    engine::GameObject *first = nullptr, *second = nullptr, *point = nullptr;
    build(1, {}, false, false, [&](engine::Scene& s) {
        first = &s.create("First");
        second = &s.create("Second");
        point = &s.create("Point");
        point->setActive(false);
        counter->AllObjectivesCompletes = {first, second};
        counter->CollisionPoint = point;
    });
    // The second marker is still shown, so one hidden marker is enough to fail the check.
    first->setActive(false);
    EXPECT_FALSE(counter->IsObjectivesComplete());
    EXPECT_TRUE(point->activeSelf()) << "the next point opens";
    first->setActive(true);
    second->setActive(false);
    // Closed again to put the point back as it was before the next failing check.
    point->setActive(false);
    EXPECT_FALSE(counter->IsObjectivesComplete());
    second->setActive(true);
    EXPECT_TRUE(counter->IsObjectivesComplete());
    counter->AllObjectivesCompletes.clear();
    EXPECT_TRUE(counter->IsObjectivesComplete()) << "no markers: nothing open";
}

// Two empty references stand in for markers left unset: the check passes and the log tells of it.
TEST_F(EnemyCountTest, AnUnsetMarkerCountsAsShown) {
    build(1, {}, false, false);
    counter->AllObjectivesCompletes = {{}, {}};
    EXPECT_TRUE(counter->IsObjectivesComplete());
    EXPECT_TRUE(engine.log().contains("an objective marker is not set"));
}

// No markers are listed, so the check passes at once. The 0.9 s and 1.1 s readings bracket the 1 s
// delay, and Counter still holds 3 at the end.
TEST_F(EnemyCountTest, TheLevelCompletesOneSecondAfterThePassedCheckEvenWithSoldiersLeft) {
    build(3, {}, false, false);
    counter->LevelCompleteOrNot();  // the last point of a hostage chain
    seconds(0.9f);
    EXPECT_FALSE(end->IsGameComplete);
    seconds(0.2f);
    EXPECT_TRUE(end->IsGameComplete);
    EXPECT_EQ(counter->Counter, 3);
}

// Waiting alone does not complete the level: a failed check schedules nothing and is not repeated,
// so the end step must be called again once the marker shows.
TEST_F(EnemyCountTest, AHiddenMarkerHoldsTheLevelUntilALaterCall) {
    engine::GameObject* marker = nullptr;
    build(1, {}, false, false, [&](engine::Scene& s) {
        marker = &s.create("Marker");
        marker->setActive(false);
        counter->AllObjectivesCompletes = {marker};
    });
    counter->ActiveObjectivePanel();
    // Twice the completion delay, so a wrongly scheduled end would have shown by now.
    seconds(2);
    EXPECT_FALSE(end->IsGameComplete);
    marker->setActive(true);
    counter->ActiveObjectivePanel();
    seconds(1.1f);
    EXPECT_TRUE(end->IsGameComplete);
}

// Three passed checks schedule three completions, of which the end handler accepts the first.
TEST_F(EnemyCountTest, RepeatedEndStepsCompleteTheLevelOnce) {
    build(1, {}, false, false);
    for (int i = 0; i < 3; ++i)
        counter->ActiveObjectivePanel();
    seconds(1.5f);
    // The panel must have appeared first; otherwise its absence later would prove nothing.
    ASSERT_TRUE(complete->activeSelf());
    // Hidden by hand, so that a second completion would show it again.
    complete->setActive(false);
    seconds(2);
    EXPECT_FALSE(complete->activeSelf()) << "the later calls' completions change nothing";
}

}  // namespace
}  // namespace game
