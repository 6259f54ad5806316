// The vehicle-gunner and destroyed-target counters: set up from their children, the panel
// shown for 2 s, completion 2 s later (the gunners' only with every marker shown).
#include "missions/EnemyCount1.h"

#include <gtest/gtest.h>

#include "content/testing/GameTest.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "missions/CameraCount.h"
#include "missions/GameOverAndCompleteHandler.h"

namespace game {
namespace {

// Shared set-up for two counter types with the same panel fields, so that each test differs just
// in the end step it calls.
class PanelCounterTest : public content::testing::GameTest {
protected:
    GameOverAndCompleteHandler* end = nullptr;
    // Raw pointers into the scene that build() creates; they are null until it has run.
    engine::GameObject *panel = nullptr, *entry = nullptr, *done = nullptr, *marker = nullptr;
    engine::Text* left = nullptr;

    /// Builds the end, a panel entry (panel / list / entry / {label, done mark}), a hidden
    /// marker and a counter of type T over three targets.
    template <class T>
    T& build() {
        T* counter = nullptr;
        // EXPECT and not ASSERT, because build() returns a reference and gtest's fatal assertions
        // need a void function.
        EXPECT_TRUE(scene([&](engine::Scene& s) {
            end = &s.create("End").addComponent<GameOverAndCompleteHandler>();
            panel = &s.create("Objective panel");
            panel->setActive(false);
            // The entry sits two levels below the panel, and the done mark is its second child,
            // index 1, matching kDoneMark.
            entry = &s.create("Entry", &s.create("List", panel));
            s.create("Label", entry);
            done = &s.create("Done", entry);
            done->setActive(false);
            marker = &s.create("Marker");
            marker->setActive(false);
            // The targets are created before the counter, which takes its count from them.
            engine::GameObject& root = s.create("Targets");
            for (int i = 0; i < 3; ++i)
                s.create("Target", &root);
            counter = &root.addComponent<T>();
            counter->ObjectiveKillAllEnemies = entry;
            engine::GameObject& label = s.create("Label");
            label.setActive(false);
            left = &s.create("EnemyLeft", &label).addComponent<engine::Text>();
            // Assigned after addComponent, yet the tests expect the text "3": the counter must
            // wake after this builder has returned.
            counter->EnemyLeft = left;
        }));
        // One frame lets the counter wake and start before a test reads it.
        frames(1);
        return *counter;
    }
};

// Runs the end step twice: first with the marker hidden, then shown.
TEST_F(PanelCounterTest, GunnersShowThePanelForTwoSecondsAndCompleteWithTheMarkersShown) {
    EnemyCount1& gunners = build<EnemyCount1>();
    EXPECT_EQ(EnemyCount1::Instance.get(), &gunners);
    EXPECT_EQ(gunners.Counter, 3);
    EXPECT_EQ(left->text, "3");
    EXPECT_TRUE(left->gameObject().parent()->activeSelf());
    // Set after waking, which works because the list is read at the time of the check.
    gunners.AllObjectivesCompletes = {marker};
    gunners.ActiveObjectivePanel();
    EXPECT_TRUE(done->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    // 2.1 s is just past the 2 s panel time, and would also be past a completion, had one been
    // scheduled.
    seconds(2.1f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(end->IsGameComplete) << "a marker is hidden";
    marker->setActive(true);
    // The failed check scheduled nothing, so a second call is needed; its 2 s run from here, which
    // 1.9 and then 2.1 s bracket.
    gunners.ActiveObjectivePanel();
    seconds(1.9f);
    EXPECT_FALSE(end->IsGameComplete);
    seconds(0.2f);
    EXPECT_TRUE(end->IsGameComplete);
}

// The hidden marker exists in the scene but is not handed to this counter, whose check passes
// regardless.
TEST_F(PanelCounterTest, CamerasCompleteTwoSecondsAfterZeroWhateverTheMarkers) {
    CameraCount& cameras = build<CameraCount>();
    EXPECT_EQ(cameras.Counter, 3);
    EXPECT_TRUE(cameras.IsObjectivesComplete());
    cameras.ActiveObjectivePanel();
    EXPECT_TRUE(panel->activeSelf());
    seconds(1.9f);
    EXPECT_FALSE(end->IsGameComplete);
    seconds(0.2f);
    EXPECT_TRUE(end->IsGameComplete);
    EXPECT_FALSE(panel->activeSelf());
}

// Calling LevelCompleteOrNot directly skips the panel step, while the 2 s completion still runs.
TEST_F(PanelCounterTest, AWeaponHitOnTheLastTargetModelShowsNoPanel) {
    CameraCount& cameras = build<CameraCount>();
    cameras.LevelCompleteOrNot();
    EXPECT_FALSE(panel->activeSelf());
    seconds(2.1f);
    EXPECT_TRUE(end->IsGameComplete);
}

// The entry is cleared after build(), which always sets it.
TEST_F(PanelCounterTest, AnUnsetPanelEntrySkipsTheDisplayAndStillCompletes) {
    EnemyCount1& gunners = build<EnemyCount1>();
    gunners.ObjectiveKillAllEnemies = nullptr;
    gunners.ActiveObjectivePanel();
    EXPECT_TRUE(engine.log().contains("no objective panel entry"));
    seconds(2.1f);
    EXPECT_TRUE(end->IsGameComplete);
}

}  // namespace
}  // namespace game
