// Healing an injured hostage: the bar filling while the spot is looked at and holding between
// looks, the heal once, the hostage getting up, the walk-off and objective panel 4.1 s later,
// the mission completed 2 s after that with the complete panel also at time scale 0, the
// debug key, and spots that lack their layout or speed.
#include "enemies/Healing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "content/hostages/Hostage.h"
#include "content/missions/MissionEnd.h"
#include "content/rig/RigHud.h"
#include "content/testing/GameTest.h"
#include "enemies/CompanionNames.h"
#include "enemies/InjuredHostage.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "missions/ButtonController.h"
#include "missions/GameOverAndCompleteHandler.h"

namespace game {
namespace {

// Builds the layout that the healing spot expects: the injured person as the group's first child,
// the spot beside it and the marker as the spot's first child. The tests drive HealingProcess() or
// Healed() themselves.
class HealingTest : public content::testing::GameTest {
protected:
    engine::GameObject *group = nullptr, *marker = nullptr, *panel = nullptr, *tick = nullptr;
    engine::GameObject* barObj = nullptr;
    Healing* spot = nullptr;
    InjuredHostage* hostage = nullptr;
    GameOverAndCompleteHandler* end = nullptr;

    void SetUp() override {
        // The HUD without the rig: no reach ray empties the bar between the calls.
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            const content::rig::RigHud hud = content::rig::buildRigHud(s);
            end = content::missions::addLevelEnd(s, {}).handler;
            group = &s.create("Group");
            // Switched off at first, so that a test can recognise the walk-off by the animator
            // being enabled.
            group->addComponent<engine::Animator>().setEnabled(false);
            engine::GameObject& person =
                content::hostages::buildPerson(s, "Injured", content::hostages::kWhiteCoat);
            // Attached before the spot is created: heal() takes the first child of the spot's
            // parent, which has to be this person.
            person.setParent(group);
            auto& anim = *person.getComponent<engine::Animation>();
            content::hostages::addLyingClip(anim);
            hostage = &person.addComponent<InjuredHostage>();
            engine::GameObject& spotObj = s.create("Spot", group);
            spotObj.addComponent<engine::BoxCollider>();
            spot = &spotObj.addComponent<Healing>();
            marker = &s.create("Marker", &spotObj);
            panel = &s.create("Panel", hud.canvas);
            engine::GameObject& entry = s.create("Entry", &s.create("Entries", panel));
            tick = &s.create("Tick", &entry);
            // Tick and panel both start hidden, so their showing up later is the work of the
            // hostage.
            tick->setActive(false);
            panel->setActive(false);
            hostage->Objective_Which_Is_Completed = &entry;
        }));
        // The bar is looked up through the HUD controller's instance after one frame, once the
        // scene has started.
        frames(1);
        barObj = ButtonController::Instance->PlantingBombBar.get();
    }
    float fill() { return barObj->getComponent<engine::Image>()->fillAmount; }
    /// Heals for `n` frames.
    void hold(int n) {
        // One call per frame, so `n` calls add `n` times the speed times the frame time.
        for (int i = 0; i < n; ++i) {
            spot->HealingProcess();
            frames(1);
        }
    }
};

// Follows one bar from empty to full: 10 steps, a pause of 10 frames without a call, 10 more
// steps, then on until the spot reports itself healed. The pause must neither drain nor add.
TEST_F(HealingTest, TheBarHoldsBetweenLooksAndAFullBarHealsOnce) {
    hold(10);
    const float step = spot->speed * frameTime;
    EXPECT_NEAR(fill(), 10 * step, 1e-4f);
    EXPECT_TRUE(barObj->activeSelf());
    frames(10);
    EXPECT_NEAR(fill(), 10 * step, 1e-4f) << "looking away keeps the bar";
    hold(10);
    EXPECT_NEAR(fill(), 20 * step, 1e-4f) << "and it goes on from there";
    // A whole bar takes 4 s at the default 0.25 per second, and 20 frames are already done, so 5 s
    // is limit enough.
    ASSERT_TRUE(until(
        [&] {
            spot->HealingProcess();
            return spot->Healed;
        },
        5));
    EXPECT_EQ(fill(), 0);
    EXPECT_FALSE(barObj->activeSelf());
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_FALSE(spot->gameObject().getComponent<engine::BoxCollider>()->enabled());
    EXPECT_TRUE(hostage->healed());
    // Further calls return before they touch the bar, which would otherwise come up again and fill
    // from 0.
    hold(5);
    EXPECT_EQ(fill(), 0) << "a healed spot fills nothing";
    EXPECT_FALSE(barObj->activeSelf());
}

// Calls Healed() directly and samples just before and after each deadline: 4.0 and 4.2 s around
// the panel at 4.1 s, then 6.0 and 6.2 s around the completion at 6.1 s.
TEST_F(HealingTest, HealedTheHostageGetsUpWalksOffAndCompletesTheMission) {
    hostage->Healed();
    EXPECT_EQ(hostage->transform().localPosition(), InjuredHostage::kStandPosition);
    engine::AnimationState* lying = hostage->anim->state(companion::kLyingDown);
    // Getting up is the lying-down clip played backwards.
    EXPECT_EQ(lying->speed, -1);
    EXPECT_TRUE(hostage->anim->isPlaying(companion::kLyingDown));
    // A second timer from this call would show the panel again, which the last check of the test
    // rules out.
    hostage->Healed();  // again: nothing more is scheduled
    auto* walk = group->getComponent<engine::Animator>();
    seconds(4.0f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(walk->enabled());
    seconds(0.2f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(tick->activeSelf());
    EXPECT_TRUE(walk->enabled()) << "the group walks off";
    seconds(1.8f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(end->IsGameComplete);
    seconds(0.2f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(end->IsGameComplete);
    // Completing the mission stops game time, so the wait for the complete panel cannot run on
    // scaled time.
    EXPECT_EQ(engine.time().timeScale(), 0);
    // Time stands still, and the complete panel still comes up.
    seconds(1);
    ASSERT_TRUE(end->GameComplete);
    EXPECT_TRUE(end->GameComplete->activeInHierarchy());
    seconds(3);
    EXPECT_FALSE(panel->activeSelf()) << "shown once";
}

// Presses the key for one frame and releases it in the next. The expected result is the build kind
// itself, so the test holds in debug and release builds alike.
TEST_F(HealingTest, TheKeyHealsAtOnceInDebugBuildsOnly) {
    input.once.push_back([](engine::Input& in) { in.setKey(companion::kHealKey, true); });
    frames(1);
    input.once.push_back([](engine::Input& in) { in.setKey(companion::kHealKey, false); });
    frames(1);
    EXPECT_EQ(hostage->healed(), engine.device().isDebugBuild());
    EXPECT_FALSE(barObj->activeSelf()) << "the bar is not involved";
}

// Two broken spots share the one HUD bar. The first has no children and no parent, yet completes
// and hides the bar; the second has its layout but a NaN speed, and must not move the bar at all.
TEST_F(HealingTest, ASpotWithoutItsLayoutOrSpeedStillWorksTheBar) {
    engine::GameObject& lone = engine.createObject("Lone Spot");
    Healing& bare = lone.addComponent<Healing>();
    // Enough to fill the bar in a single call, as long as the frame lasts at least 0.01 s.
    bare.speed = 100;
    bare.HealingProcess();
    EXPECT_TRUE(bare.Healed);
    EXPECT_EQ(fill(), 0);
    EXPECT_FALSE(barObj->activeSelf());
    EXPECT_TRUE(engine.log().contains("Lone Spot lacks its marker or its hostage"));
    // The fixture's hostage belongs to another group, so the lone spot must not reach it.
    EXPECT_FALSE(hostage->healed());

    spot->speed = std::numeric_limits<float>::quiet_NaN();
    hold(3);
    EXPECT_EQ(fill(), 0) << "no speed, no healing";
    EXPECT_FALSE(spot->Healed);
    EXPECT_TRUE(engine.log().contains("speed is not a number"));
}

}  // namespace
}  // namespace game
