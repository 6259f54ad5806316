/*
 * Runs a two-state animator whose states, Shut and Opened, last 1 s each and lead into one
 * another, with the hook on Opened. The bool is sampled at 0.5, 1.5 and 2.5 s: before, during and
 * after Opened. A fresh world is built for each setting of the exit option.
 */
#include "enemies/ChangeBoolValue.h"

#include <gtest/gtest.h>

#include "content/testing/GameWorld.h"
#include "engine/anim/AnimatorController.h"

namespace game {
namespace {

TEST(ChangeBoolValue, ItsStateRaisesTheBoolAndLeavingItLowersItWhenAsked) {
    for (bool reverse : {true, false}) {
        SCOPED_TRACE(reverse ? "reversed on exit" : "kept on exit");
        content::testing::GameWorld w;
        engine::Animator* a = nullptr;
        ASSERT_TRUE(w.scene([&](engine::Scene& s) {
            auto c = std::make_shared<engine::AnimatorController>("Gate");
            c->addBool("Open");
            engine::AnimatorLayer& base = c->addLayer("Base");
            base.addState("Shut").length = 1;
            // Leaving at the state's end with no fade puts the changes at whole seconds, half a
            // second from each sample.
            base.states.back().addTransition("Opened").exitAt(1).fade(0);
            engine::AnimatorState& open = base.addState("Opened");
            open.length = 1;
            open.addTransition("Shut").exitAt(1).fade(0);
            auto hook = std::make_shared<ChangeBoolValue>();
            hook->boolName = "Open";
            hook->value = true;
            hook->onExitReverse = reverse;
            open.behaviours.push_back(hook);
            a = &s.create("Gate").addComponent<engine::Animator>();
            a->setRuntimeAnimatorController(c);
        }));
        w.seconds(0.5f);
        EXPECT_FALSE(a->getBool("Open"));
        w.seconds(1);
        EXPECT_TRUE(a->getBool("Open"));
        w.seconds(1);
        // Opened was left at about 2 s, so the bool is false again with the reversal and still
        // true without it.
        EXPECT_EQ(a->getBool("Open"), !reverse);
    }
}

}  // namespace
}  // namespace game
