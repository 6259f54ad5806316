// The cut-scene hand-over: the kept objects leave the timeline for their new parent with
// their animators off, the timeline goes and the next object comes; empty entries are skipped.
#include "missions/DeactiveTimelineAndEnableTheObjectWhichYouWantToBeFocused.h"

#include <gtest/gtest.h>

#include "content/testing/GameTest.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"

namespace game {
namespace {

using HandOverTest = content::testing::GameTest;

TEST_F(HandOverTest, KeepsTheNamedObjectsAndSwitchesToTheFocus) {
    engine::GameObject *timeline = nullptr, *kept = nullptr, *plain = nullptr, *parent = nullptr,
                       *focus = nullptr;
    ASSERT_TRUE(scene([&](engine::Scene& s) {
        timeline = &s.create("TimeLine");
        kept = &s.create("Soldier", timeline);
        kept->addComponent<engine::Animator>();
        plain = &s.create("Crate", timeline);
        parent = &s.create("World");
        focus = &s.create("Focus");
        focus->setActive(false);
        auto& h = s.create("HandOver")
                      .addComponent<DeactiveTimelineAndEnableTheObjectWhichYouWantToBeFocused>();
        h.TimeLine = timeline;
        h.NullParent = {kept, {}, plain};
        h.ObjectAtWhichYouWantToBecomeParent = parent;
        h.Object = focus;
        h.PlayButton = &s.create("PlayButton");  // no animator: nothing to play
    }));
    frames(1);
    EXPECT_EQ(kept->parent(), parent);
    EXPECT_EQ(plain->parent(), parent);
    EXPECT_FALSE(kept->getComponent<engine::Animator>()->enabled());
    EXPECT_FALSE(timeline->activeSelf());
    EXPECT_TRUE(kept->activeInHierarchy()) << "kept out of the timeline that went";
    EXPECT_TRUE(focus->activeSelf());
}

}  // namespace
}  // namespace game
