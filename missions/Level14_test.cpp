// Mission 14's root hides its zoom object when it starts, not before.
#include "missions/Level14.h"

#include <gtest/gtest.h>

#include "content/testing/GameTest.h"
#include "engine/core/Scene.h"

namespace game {
namespace {

using Level14Test = content::testing::GameTest;

TEST_F(Level14Test, SwitchesTheZoomOffWhenTheRootStarts) {
    engine::GameObject *root = nullptr, *zoom = nullptr;
    ASSERT_TRUE(scene([&](engine::Scene& s) {
        root = &s.create("Level_14");
        root->setActive(false);
        zoom = &s.create("zoom");
        s.create("Level14", root).addComponent<Level14>().zoom = zoom;
        s.create("Unset", root).addComponent<Level14>();  // nothing to hide: no fault
    }));
    frames(1);
    EXPECT_TRUE(zoom->activeSelf()) << "its root is still off";
    root->setActive(true);
    frames(1);
    EXPECT_FALSE(zoom->activeSelf());
}

}  // namespace
}  // namespace game
