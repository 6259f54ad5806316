/*
 * Changes class-wide values under one engine and checks that building a second one restores what
 * was declared.
 */
#include "engine/core/ClassWide.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

class Keeper : public Behaviour<Keeper> {
public:
    static ClassWide<float> range;
    static ClassWide<std::string> language;
    static ClassWide<Ref<Keeper>> Instance;
    // Overwrites the shared reference, so the last Keeper to wake is the one Instance names.
    void awake() override { Instance = Ref<Keeper>(this); }
    void Touch() { ++touches; }
    int touches = 0;
};
ClassWide<float> Keeper::range{60};
ClassWide<std::string> Keeper::language{"English"};
ClassWide<Ref<Keeper>> Keeper::Instance;

TEST(ClassWide, EveryNewEngineStartsFromTheDeclaredValues) {
    {
        // The inner block destroys this engine before the second is built; the static values it
        // changed outlive it.
        Engine first;
        first.log().setEcho(false);
        first.createObject("k").addComponent<Keeper>();
        first.frame(1.0f / 30);
        ASSERT_TRUE(Keeper::Instance);
        Keeper::Instance->Touch();
        EXPECT_EQ(Keeper::Instance.get()->touches, 1);
        Keeper::range = 100000;
        Keeper::range += 5;
        Keeper::language = "French";
        // The arrow on a plain value reaches the string's own members.
        EXPECT_EQ(Keeper::language->size(), 6u);
    }
    Engine second;
    EXPECT_FLOAT_EQ(Keeper::range, 60);
    EXPECT_EQ(Keeper::language.get(), "English");
    EXPECT_FALSE(Keeper::Instance);
}

}  // namespace
}  // namespace engine
