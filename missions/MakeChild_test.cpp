// Re-parenting at start keeps world poses; unset children are skipped, an unset parent moves
// nothing.
#include "missions/MakeChild.h"

#include <gtest/gtest.h>

#include "content/testing/GameTest.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace game {
namespace {

using MakeChildTest = content::testing::GameTest;

TEST_F(MakeChildTest, MovesTheSetChildrenUnderTheParentWhereTheyStand) {
    engine::GameObject *parent = nullptr, *a = nullptr, *c = nullptr;
    ASSERT_TRUE(scene([&](engine::Scene& s) {
        parent = &s.create("Parent");
        // Offset and turned, so a child that kept its local pose instead of its world pose would
        // leave (1, 2, 3).
        parent->transform().setPosition({10, 0, 0});
        parent->transform().setLocalEulerAngles({0, 90, 0});
        a = &s.create("A");
        a->transform().setPosition({1, 2, 3});
        c = &s.create("C");
        auto& m = s.create("MakeChild").addComponent<MakeChild>();
        m.Child = a;
        // The gap in the middle shows that an unset child does not end the loop before the third.
        m.Child3 = c;  // Child2 unset
        m.Parent = parent;
    }));
    frames(1);
    EXPECT_EQ(a->parent(), parent);
    EXPECT_EQ(c->parent(), parent);
    EXPECT_EQ(parent->child(0), a) << "in field order";
    // The world position is now worked out through a turned parent, so float rounding needs a
    // small tolerance.
    EXPECT_NEAR((a->transform().position() - engine::Vec3{1, 2, 3}).length(), 0, 1e-4f);
}

TEST_F(MakeChildTest, WithoutAParentNothingMoves) {
    engine::GameObject* a = nullptr;
    ASSERT_TRUE(scene([&](engine::Scene& s) {
        // A starts under a named parent, so the check below can tell by name that it stayed there.
        a = &s.create("A", &s.create("Holder"));
        s.create("MakeChild").addComponent<MakeChild>().Child = a;
    }));
    frames(1);
    EXPECT_EQ(a->parent()->name(), "Holder");
    EXPECT_TRUE(engine.log().contains("Parent unset"));
}

}  // namespace
}  // namespace game
