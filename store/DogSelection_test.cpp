/*
 * Drives the dog screen inside the real main menu scene. Each test builds a DogScreen, which
 * writes the preferences, loads the menu, swaps the level panel for the dog panel and runs one
 * frame. The tests then call the button methods directly and advance frames or seconds to see the
 * effect on the panel, the preferences and the dogs' positions.
 */
#include "store/DogSelection.h"

#include <gtest/gtest.h>

#include "content/testing/GameWorld.h"
#include "engine/anim/Animation.h"
#include "engine/ui/Text.h"
#include "shell/CanvasPanelHandler.h"
#include "shell/PrefKeys.h"
#include "shell/ShellNames.h"
#include "store/StoreNames.h"

namespace game {
namespace {

/// The menu's dog screen opened with dogs `available` (1 to 4) unlocked.
struct DogScreen : content::testing::GameWorld {
    // Dogs in `available` count from 1 but dogKey() takes an index from 0, so {2, 3} writes
    // dogKey(1) and dogKey(2). The keys go in before the scene loads, so the screen finds them
    // when it opens.
    explicit DogScreen(std::initializer_list<int> available = {}) {
        content::registerScenes(engine.scenes());
        engine.prefs().setInt(pref::kPanelNumber, 4);
        engine.prefs().setInt(pref::kLanguageIsSet, 1);
        for (int d : available)
            engine.prefs().setInt(pref::dogKey(d - 1), 1);
        engine.loadSceneNow(std::string(scene::kMainMenu));
        CanvasPanelHandler::Instance->LevelSelection->setActive(false);
        CanvasPanelHandler::Instance->DogSelection->setActive(true);
        frames(1);
    }
    DogSelection& dogs() {
        return *CanvasPanelHandler::Instance->DogSelection->getComponent<DogSelection>();
    }
    engine::Animation& clips(int i) {
        return *dogs().Dog[size_t(i)]->getComponent<engine::Animation>();
    }
};

// The highest dog wins whatever is locked below it: {4} alone opens on index 3. No case lists dog
// 1, yet "Dog1" reads 1 each time, because opening the screen makes the first dog available.
TEST(DogScreenTest, OpensOnTheHighestAvailableDog) {
    struct Case {
        std::initializer_list<int> available;
        int counter;
    } cases[] = {{{}, 0}, {{2}, 1}, {{2, 3}, 2}, {{2, 3, 4}, 3}, {{4}, 3}};
    for (const Case& c : cases) {
        DogScreen w(c.available);
        EXPECT_EQ(w.dogs().Counter, c.counter);
        EXPECT_EQ(w.engine.prefs().getInt("Dog1"), 1);
    }
}

TEST(DogScreenTest, ALockedDogShowsItsMissionAndCannotBeChosen) {
    DogScreen w;
    DogSelection& d = w.dogs();
    d.NextButton();
    EXPECT_EQ(d.Counter, 1);
    EXPECT_TRUE(d.Lock->activeInHierarchy());
    EXPECT_EQ(d.TextObj->getComponent<engine::Text>()->text, "7");
    EXPECT_FALSE(d.NextButtonObj->activeSelf());
    d.SelectButton();
    EXPECT_FALSE(w.engine.prefs().hasKey(pref::kDog));
    w.seconds(1.6f);
    EXPECT_TRUE(d.NextButtonObj->activeSelf());  // back after its pause
    // Two steps back from index 1 give 0, then 3.
    d.PreviousButton();
    d.PreviousButton();  // wraps to the wolf
    EXPECT_EQ(d.Counter, 3);
    EXPECT_EQ(d.TextObj->getComponent<engine::Text>()->text, "21");
    // Next wraps from 3 to 0, the one available dog, so the lock goes and the choice is stored as
    // 1, not as index 0.
    d.NextButton();
    EXPECT_FALSE(d.Lock->activeSelf());
    d.SelectButton();
    EXPECT_EQ(w.engine.prefs().getInt(pref::kDog), 1);
}

TEST(DogScreenTest, TheChosenDogRunsOutGreetsOnceAndWaitsWithoutFillingItsQueue) {
    DogScreen w({2, 3, 4});
    DogSelection& d = w.dogs();
    ASSERT_TRUE(w.until([&] { return d.distanceToTarget < DogSelection::kArrival; }, 2));
    EXPECT_FALSE(d.AttackAnimOnce);
    w.seconds(6);  // howling, then standing
    EXPECT_TRUE(w.clips(3).isPlaying("Idled"));
    EXPECT_FALSE(w.engine.log().contains("queue")) << "the idle clip was queued every frame";
    // The wrap from 3 to 0 makes outgoing() return (0 + 3) % 4 = 3, which is why Dog[3] is
    // measured against its cage below.
    d.NextButton();  // the shepherd comes out, the wolf goes back
    EXPECT_TRUE(d.AttackAnimOnce);
    w.seconds(2);
    EXPECT_LT(d.distanceToTarget, DogSelection::kArrival);
    EXPECT_LT(engine::Vec3::distance(d.Dog[3]->transform().position(),
                                     d.CageInPos[3]->transform().position()),
              DogSelection::kArrival);
}

}  // namespace
}  // namespace game
