// The HUD's handlers in the rig's own HUD: the bomb blast and its count, earning health, the
// slow-time counter, the settings panel with the tutorial's steps, and the run/walk mode that
// the HUD and the rig's control share.
#include "missions/ButtonController.h"

#include <gtest/gtest.h>

#include "combat/FPSPlayer.h"
#include "content/rig/RigHud.h"
#include "content/testing/GameTest.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemyNames.h"
#include "engine/core/Scene.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "missions/BarForCompletingAndOverGame.h"
#include "missions/EnemyCount.h"
#include "missions/TutorialHandling.h"

namespace game {
namespace {

// Loads the player's rig with its real HUD, so the handlers work on the same widgets and
// components as in a mission.
class HudTest : public content::testing::GameTest {
protected:
    // Hides the base fixture's member of the same name, which holds the built HUD's parts. That is
    // why the member is written as GameTest::hud throughout.
    ButtonController& hud() { return *ButtonController::Instance.get(); }

    /// The rig's scene under `name`, with `extra` built before the rig wakes.
    void loadAs(const std::string& name, Builder extra = {}) {
        engine.time().setFixedDeltaTime(kStep);
        engine.scenes().add(name, [this, extra](engine::Scene& s) {
            floorBox(s, "Floor", {0, -0.5f, 0}, {200, 1, 200});
            // The HUD comes first because the rig's builder takes it as an argument.
            GameTest::hud = content::rig::buildRigHud(s);
            rig = content::rig::buildPlayerRig(s, GameTest::hud, feet, yaw);
            if (extra) extra(s);
        });
        ASSERT_TRUE(engine.loadSceneNow(name));
        // Lets the start methods run, so that each test begins with the mission already in run
        // mode.
        frames(2);
        // A failed ASSERT leaves only this helper, and the calling test would go on.
        ASSERT_NE(ButtonController::Instance.get(), nullptr);
    }
};

// --- Bomb blast ---------------------------------------------------------------------------

class BlastTest : public HudTest {
protected:
    EnemyCount* counter = nullptr;
    // build() appends to this list and does not empty it, so a test that builds twice has to clear
    // it in between.
    std::vector<engine::GameObject*> bombs;
    // A test that loads twice sets a new name each time, so that its scenes are registered
    // separately.
    std::string sceneName = kTestScene;

    static engine::GameObject& at(engine::Scene& s, const char* name, engine::Vec3 p) {
        engine::GameObject& g = s.create(name);
        g.transform().setPosition(p);
        return g;
    }
    /// A soldier root: on the soldiers' layer, with its stats and a body collider.
    static CharacterStats& soldier(engine::Scene& s, engine::Vec3 p) {
        engine::GameObject& g = at(s, "Soldier", p);
        // detonate() looks for the layer and the stats on the object that owns the collider, so
        // all three are put on one object.
        g.setLayer(soldier::kLayer);
        g.addComponent<engine::SphereCollider>().setRadius(0.5f);
        return g.addComponent<CharacterStats>();
    }
    /// Bombs at `places` (listed in Bombs), a counter of `count` that counts while `counting`.
    void build(std::vector<engine::Vec3> places, int count, bool counting,
               std::function<void(engine::Scene&)> more) {
        feet = {0, 0, -60};  // the player out of every blast
        loadAs(sceneName, [=, this](engine::Scene& s) {
            for (const engine::Vec3& p : places)
                bombs.push_back(&at(s, "Bomb", p));
            counter = &s.create("Counter").addComponent<EnemyCount>();
            if (more) more(s);
        });
        // Set once the scene has run its first frames, so the count stands at its given value when
        // the button is pressed.
        counter->KillAllEnemies = counting;
        counter->Counter = count;
        // The HUD's controller exists only after loading, so its list is filled here and not
        // inside the scene's builder.
        for (engine::GameObject* b : bombs)
            hud().Bombs.emplace_back(b);
    }
};

TEST_F(BlastTest, WithNoActiveBombThePressOnlyHidesTheButton) {
    CharacterStats* near = nullptr;
    build({{0, 0, 0}}, 1, true, [&](engine::Scene& s) { near = &soldier(s, {2, 0, 0}); });
    // The soldier stands 2 units away and would surely die if a switched-off bomb could still go
    // off.
    bombs[0]->setActive(false);
    // Makes sure the button was visible, so that its hiding can only come from the press.
    ASSERT_TRUE(hud().BombBlastButtonObj->activeSelf());
    hud().BlastBomb();
    EXPECT_FALSE(hud().BombBlastButtonObj->activeSelf());
    EXPECT_GT(near->health, 0);
    EXPECT_EQ(counter->Counter, 1);
}

TEST_F(BlastTest, SoldiersInReachDieAndCountOnlyWhileTheCounterCounts) {
    for (bool counting : {true, false}) {
        SCOPED_TRACE(counting ? "counting" : "not counting");
        // Drops the pointers into the first scene, which build() would otherwise hand to the
        // second HUD's list.
        bombs.clear();
        sceneName = counting ? "Counting" : "Not counting";
        CharacterStats *in = nullptr, *out = nullptr;
        // 15 units is inside the reach of 20 and 30 is outside it. Both are beyond the close
        // sphere of 5, so the death comes from the wide one.
        build({{0, 0, 0}}, 3, counting, [&](engine::Scene& s) {
            in = &soldier(s, {15, 0, 0});
            out = &soldier(s, {30, 0, 0});
        });
        hud().BlastBomb();
        // Read straight after the press, with no frame in between: the blast itself writes the -1,
        // whether or not the counter counts.
        EXPECT_EQ(in->health, -1);
        EXPECT_GT(out->health, 0) << "beyond 20 units";
        EXPECT_EQ(counter->Counter, counting ? 2 : 3);
        EXPECT_FALSE(bombs[0]->activeSelf());
    }
}

TEST_F(BlastTest, ASoldierInReachOfTwoBombsCountsOnce) {
    // 10 units from either bomb, so both find the soldier. Counted once, the 2 becomes 1. Counted
    // twice it would reach 0, as if the last enemy had died.
    build({{-10, 0, 0}, {10, 0, 0}}, 2, true, [&](engine::Scene& s) { soldier(s, {0, 0, 0}); });
    hud().BlastBomb();
    EXPECT_EQ(counter->Counter, 1) << "the level must not complete early";
    // Pressed again before the soldier's own check ended it: still counted once.
    for (engine::GameObject* b : bombs)
        b->setActive(true);
    // No frame has passed since the first press, so the soldier is still there with a health of -1
    // and is found again by both bombs.
    hud().BlastBomb();
    EXPECT_EQ(counter->Counter, 1);
}

TEST_F(BlastTest, ThePlayerWithinFiveUnitsIsHurtAndTheBombGoesOff) {
    // The player's feet are at z -60, which puts the bomb 2 units away and inside the close sphere
    // of 5.
    build({{0, 0, -58}}, 0, false, {});
    const float before = player().hitPoints;
    hud().BlastBomb();
    EXPECT_FLOAT_EQ(player().hitPoints, before - ButtonController::kBlastDamage);
    EXPECT_FALSE(bombs[0]->activeSelf());
}

// --- Earn health --------------------------------------------------------------------------

struct EarnCase {
    const char* name;
    const char* scene;
    bool withBar;
    float hitPoints;     ///< the player's before the press
    float barFill;       ///< the bar's before the press
    float expectPoints;  ///< the player's after it (the slider alike)
    float expectFill;
};

class EarnTest : public HudTest, public ::testing::WithParamInterface<EarnCase> {};

TEST_P(EarnTest, TheEarnHealthButtonFillsTheBarOrHealsUpToTheMaximum) {
    const EarnCase& c = GetParam();
    engine::Image* fill = nullptr;
    loadAs(c.scene, [&](engine::Scene& s) {
        // Without the bar the handler finds no bar instance and takes its healing branch.
        if (!c.withBar) return;
        engine::GameObject& bar = s.create("Mission Bar");
        fill = &bar.addComponent<engine::Image>();
        // The component and the image it fills sit on the same object, so fill is the image the
        // handler changes.
        bar.addComponent<BarForCompletingAndOverGame>().Bar = &bar;
    });
    if (fill) fill->fillAmount = c.barFill;
    player().hitPoints = c.hitPoints;
    auto* slider = hud().HealthbarObj->getComponent<engine::Slider>();
    // The handler raises the slider from its own value and not from the hit points, so both must
    // start equal to end equal.
    slider->setValue(c.hitPoints);
    // Shown before the press, so that the check at the end sees a real change.
    hud().EarnHealthButtonObj->setActive(true);
    hud().GainHealthButton();
    EXPECT_FLOAT_EQ(player().hitPoints, c.expectPoints);
    EXPECT_FLOAT_EQ(slider->value(), c.expectPoints);
    if (fill) {
        EXPECT_FLOAT_EQ(fill->fillAmount, c.expectFill);
    }
    EXPECT_FALSE(hud().EarnHealthButtonObj->activeSelf());
}

// 0.3 + 0.5 gives 0.8, and 0.7 + 0.5 is held at 1. Healing takes 100 to 150, and 180 to the rig's
// maximum of 200. In "Env-3" the player is healed although a bar exists, and the bar keeps its
// 0.3.
INSTANTIATE_TEST_SUITE_P(
    Cases, EarnTest,
    ::testing::Values(EarnCase{"bar", "Mission", true, 100, 0.3f, 100, 0.8f},
                      EarnCase{"bar_full", "Mission", true, 100, 0.7f, 100, 1},
                      EarnCase{"no_bar", "Mission", false, 100, 0, 150, 0},
                      EarnCase{"heal_scene", "Env-3", true, 100, 0.3f, 150, 0.3f},
                      EarnCase{"at_the_cap", "Mission", false, 180, 0, 200, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Slow time ----------------------------------------------------------------------------

struct SlowCase {
    const char* name;
    const char* shown;
    bool timeSlow;
    bool pressedBefore;
    const char* expectShown;
    bool expectPressed;
    float expectFill;
    // Left out in the rows with a proper number, where no warning may appear.
    bool logged = false;  ///< the text is no integer
};

class SlowTimeTest : public HudTest, public ::testing::WithParamInterface<SlowCase> {};

TEST_P(SlowTimeTest, TheSlowTimeButtonCountsAUseOnItsText) {
    const SlowCase& c = GetParam();
    loadAs(kTestScene);
    engine::GameObject& button = *hud().TimeButtonObj;
    auto* text = button.child(0)->getComponent<engine::Text>();
    auto* img = button.child(1)->getComponent<engine::Image>();
    text->text = c.shown;
    // Emptied first, so that a refill to 1 can be told from an image that was left alone.
    img->fillAmount = 0;
    hud().TimeSlow = c.timeSlow;
    hud().TImeSlowButtonPressed = c.pressedBefore;
    hud().TimeButton();
    EXPECT_EQ(text->text, c.expectShown);
    EXPECT_EQ(hud().TImeSlowButtonPressed, c.expectPressed);
    EXPECT_FLOAT_EQ(img->fillAmount, c.expectFill);
    // Looks for a piece of the warning about unreadable text, so a change to that wording has to
    // be made here too.
    EXPECT_EQ(engine.log().contains("no integer"), c.logged);
}

// In "zero" and "not_a_number" the flag is already set and must stay set, which shows that such a
// press writes nothing. "three_while_slow" clears the flag without taking a use. Only
// "zero_while_slow" refills the image. "trailing_letters" must be refused although it begins with
// a valid 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlowTimeTest,
    ::testing::Values(SlowCase{"three", "3", false, false, "2", true, 0},
                      SlowCase{"zero", "0", false, true, "0", true, 0},
                      SlowCase{"three_while_slow", "3", true, true, "3", false, 0},
                      SlowCase{"zero_while_slow", "0", true, true, "0", false, 1},
                      SlowCase{"not_a_number", "x", false, true, "x", true, 0, true},
                      SlowCase{"trailing_letters", "2x", false, false, "2x", false, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, TheHudStartsWithThreeSlowTimeUsesAndTheOffersHidden) {
    loadAs(kTestScene);
    EXPECT_EQ(hud().TimeButtonObj->child(0)->getComponent<engine::Text>()->text, "3");
    EXPECT_TRUE(hud().BombBlastButtonObj->activeSelf());
    EXPECT_FALSE(hud().EarnBarButtonObj->activeSelf());
    EXPECT_FALSE(hud().EarnTimeButtonObj->activeSelf());
    ASSERT_NE(hud().BombRemainingTime.get(), nullptr);
    EXPECT_NE(hud().BombRemainingTime->getComponent<engine::Text>(), nullptr);
    // Reads the base fixture's record of the built HUD, since touchControls is not a widget of the
    // controller.
    ASSERT_NE(GameTest::hud.touchControls, nullptr);
    EXPECT_EQ(GameTest::hud.touchControls->name(), "TouchControls");
}

TEST_F(HudTest, TappingTheMissionButtonsReachesTheirHandlers) {
    loadAs(kTestScene);
    // Each tap goes through the UI's pass in the next frame.
    auto tap = [&](const engine::Ref<engine::GameObject>& g) {
        // The earn offers start hidden, and a button has to be active to be tapped.
        g->setActive(true);
        // Fails the test if no tap could be delivered under that name. It leaves only the lambda,
        // so the checks after the call still run.
        ASSERT_TRUE(engine.tap(g->name())) << g->name();
        frames(2);
    };
    for (const auto* g : {&hud().BombBlastButtonObj, &hud().EarnBarButtonObj,
                          &hud().EarnTimeButtonObj, &hud().EarnHealthButtonObj}) {
        tap(*g);
        EXPECT_FALSE((*g)->activeSelf()) << (*g)->name() << " hides itself";
    }
    // Unlike the others this button stays visible, so its effect is read from the text: 3 uses
    // become 2.
    tap(hud().TimeButtonObj);
    EXPECT_EQ(hud().TimeButtonObj->child(0)->getComponent<engine::Text>()->text, "2");
}

// --- Settings -----------------------------------------------------------------------------

TEST_F(HudTest, SettingsTwiceInTheTutorialsSettingsStepReachTheGrenadeStep) {
    TutorialHandling* tutorial = nullptr;
    loadAs(kTestScene, [&](engine::Scene& s) {
        tutorial = &s.create("Tutorial").addComponent<TutorialHandling>();
        // Puts the tutorial at its settings step, so the first press leads to SensitivityAdjust
        // and the second to Gernade.
        tutorial->Setting = true;
    });
    engine::GameObject& panel = *hud().SettingPanel;
    auto* gear = hud().SettingSliderButton->getComponent<engine::Image>();
    ASSERT_EQ(gear->sprite.texture, hud().DefaultTexture.texture);
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 0) << "closed: no size, no touches";

    // The clip starts with the press and the picture follows after 1 s. The checks at 0.5 s and
    // 1.1 s fall on either side of that change.
    hud().SettingSlider();
    EXPECT_FALSE(tutorial->Setting);
    EXPECT_TRUE(tutorial->SensitivityAdjust);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 1) << "SettingOn played";
    EXPECT_EQ(gear->sprite.texture, hud().DefaultTexture.texture) << "the picture waits 1 s";
    seconds(0.6f);
    EXPECT_EQ(gear->sprite.texture, hud().ClickTexture.texture);

    // The button now shows the open picture, so this press counts as closing and plays the other
    // clip.
    hud().SettingSlider();  // the slider left alone
    EXPECT_FALSE(tutorial->SensitivityAdjust);
    EXPECT_TRUE(tutorial->Gernade);
    // Longer than the delay of 1 s, so the picture has changed back as well.
    seconds(1.2f);
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 0) << "SettingOf played";
    EXPECT_EQ(gear->sprite.texture, hud().DefaultTexture.texture);
}

// --- Run / walk ---------------------------------------------------------------------------

TEST_F(HudTest, TheHudsRunButtonAndTheRigsControlShareTheModeAndItsPicture) {
    loadAs(kTestScene);
    auto* img = hud().RunButtonObj->getComponent<engine::Image>();
    ASSERT_TRUE(controls().sprintHold) << "a mission starts running";
    EXPECT_EQ(img->sprite.texture, hud().WalkTexture.texture);

    // Nobody is moving here, so a toggle that went by the walker's flag would take the player for
    // walking and switch the run on.
    hud().RunButton();  // standing in run mode: the walker's run is off, the mode is not
    EXPECT_FALSE(walker().sprintActive);
    EXPECT_FALSE(controls().sprintHold) << "the walker would start running again";
    EXPECT_FALSE(hud().Running);
    EXPECT_EQ(img->sprite.texture, hud().RunTexture.texture);

    // Switches the same hold from the rig's side. Had the HUD kept a mode of its own, the two
    // would now disagree.
    player().RunOrWalk();  // the rig's control picks up from the HUD's walk
    EXPECT_TRUE(controls().sprintHold);
    EXPECT_EQ(img->sprite.texture, hud().WalkTexture.texture);
    hold(0, 1);
    // The walker's run comes on only while the player moves, so the movement gets a second to
    // build up.
    seconds(1);
    EXPECT_TRUE(walker().sprintActive);
    hud().RunButton();  // running under way
    EXPECT_FALSE(walker().sprintActive);
    EXPECT_FALSE(controls().sprintHold);
    EXPECT_EQ(img->sprite.texture, hud().RunTexture.texture);
    // Switched back on, to check that Running and the picture follow in this direction too.
    hud().RunButton();
    EXPECT_TRUE(controls().sprintHold);
    EXPECT_TRUE(hud().Running);
    EXPECT_EQ(img->sprite.texture, hud().WalkTexture.texture);
}

TEST_F(HudTest, AHudThatStartsAfterTheRigKeepsTheMissionRunning) {
    engine::GameObject* late = nullptr;
    loadAs(kTestScene, [&](engine::Scene& s) {
        // A second HUD controller, woken after the rig's start has set the run mode.
        late = &s.create("Late HUD");
        // An inactive object does not wake its components, so the controller added later stays
        // asleep until the object is switched on.
        late->setActive(false);
    });
    ASSERT_TRUE(controls().sprintHold);
    late->addComponent<ButtonController>();
    // Wakes the late controller, which becomes Instance. It has none of its widgets set, so its
    // handlers have to manage with unset references.
    late->setActive(true);
    // Gives start() its frame. A plain toggle there would turn the run off, because the mode is
    // already on.
    frames(1);
    EXPECT_TRUE(controls().sprintHold) << "the start's RunButton must not switch the run off";
}

TEST_F(HudTest, TheWeaponButtonsRaiseTheirFlagsWhichTheNextHudClears) {
    loadAs(kTestScene);
    hud().NextButton();
    hud().PreviousButton();
    hud().PickUpWeaponButton();
    EXPECT_TRUE(ButtonController::NextWeapon && ButtonController::PrevWeapon &&
                ButtonController::PickUpWeapon);
    // The flags are class-wide and survive the change of scene. It is the new HUD's awake() that
    // clears them.
    loadAs("Again");
    EXPECT_FALSE(ButtonController::NextWeapon || ButtonController::PrevWeapon ||
                 ButtonController::PickUpWeapon);
}

}  // namespace
}  // namespace game
