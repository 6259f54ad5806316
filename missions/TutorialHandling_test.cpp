// The tutorial's steps: the gate, which step the flags have reached, each step's text and hint
// actions, the dog step with and without the dog, the re-show button and bad content.
#include "missions/TutorialHandling.h"

#include <gtest/gtest.h>

#include "combat/FPSPlayer.h"
#include "content/testing/GameTest.h"
#include "enemies/DogScript.h"
#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchButton.h"
#include "missions/ButtonController.h"
#include "missions/TypeWriterEffect.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using Flag = bool TutorialHandling::*;

constexpr Color kRed{1, 0, 0, 1};

/// How each hint is coloured: a touch button, an image or a UI button.
enum class Kind { Touch, Image, Button };
// Indexed by hint number. The kind decides which colour a test reads back: the selectable's normal
// colour for Touch and Button, the image's own colour for Image. An entry that disagrees with the
// component the tutorial tints would make colour() look in the wrong place.
constexpr Kind kKinds[TutorialHandling::kHints] = {
    Kind::Image, Kind::Image, Kind::Touch,  Kind::Touch, Kind::Touch,  Kind::Image,
    Kind::Image, Kind::Image, Kind::Button, Kind::Touch, Kind::Button, Kind::Image};

// Fixture whose raw pointers refer to objects owned by the scene. build() sets them and has to run
// before any helper that goes through `t` or `text`; the test that needs a real dog fills them
// itself instead.
class TutorialTest : public content::testing::GameTest {
protected:
    TutorialHandling* t = nullptr;
    engine::Text* text = nullptr;
    GameObject* enemy = nullptr;

    /// A tutorial with its twelve hints (each with an animator, off) and its text object.
    void build(Builder extra = {}) {
        // `extra` runs last inside the scene builder, so a test can replace texts, drop hints or
        // set flags on a finished tutorial before its first frame.
        ASSERT_TRUE(scene([this, extra](engine::Scene& s) {
            GameObject& root = s.create("Tutorial");
            t = &root.addComponent<TutorialHandling>();
            GameObject& textObj = s.create("TextObj", &root);
            text = &textObj.addComponent<engine::Text>();
            // Short enough for typed() to see the whole line: the longest key has 31 letters, so
            // the reveal makes 32 waits, 0.32 s at this delay against 3.2 s at the default of 0.1
            // s.
            textObj.addComponent<TypeWriterEffect>().delay = 0.01f;
            t->TextObj = &textObj;
            for (int i = 0; i < TutorialHandling::kHints; ++i) {
                GameObject& h = s.create("TutorialObjs_" + std::to_string(i), &root);
                addKind(h, kKinds[i]);
                h.addComponent<engine::Animator>().setEnabled(false);
                h.setActive(i > 1);  // the pictures wait for their steps
                t->TutorialObjs.emplace_back(&h);
            }
            // Hint 7 is highlighted through its first child, not through its own image, so this
            // object must stay child 0.
            addKind(s.create("Light", t->TutorialObjs[7].get()), Kind::Image);
            enemy = &s.create("EnemyForDogAttack");
            enemy->setActive(false);
            t->EnemyForDogAttack = enemy;
            // The keys serve as their own texts: a key the localisation doesn't know leaves the
            // entry as it is, so the tests can expect the key itself on screen.
            t->Text.assign(TutorialHandling::kStepKeys.begin(), TutorialHandling::kStepKeys.end());
            s.create("Hud");
            if (extra) extra(s);
        }));
        // One frame with no flag raised leaves the step gate open, so the first flag a test raises
        // shows its step in the very next frame.
        frames(1);
    }

    static void addKind(GameObject& g, Kind k) {
        switch (k) {
            case Kind::Touch:
                g.addComponent<engine::TouchButton>();
                break;
            case Kind::Image:
                g.addComponent<engine::Image>();
                break;
            case Kind::Button:
                g.addComponent<engine::Image>();
                g.addComponent<engine::Button>();
                break;
        }
    }

    GameObject& s_hud() { return *engine.find("Hud"); }
    GameObject& hint(int i) { return *t->TutorialObjs[size_t(i)]; }
    Color colour(int i) {
        GameObject& g = hint(i);
        // Asked before the image because a Button hint carries both components, and the highlight
        // is expected in the selectable's colour.
        if (auto* c = g.getComponent<engine::Selectable>()) return c->normalColor;
        return g.getComponent<engine::Image>()->color;
    }
    bool animating(int i) { return hint(i).getComponent<engine::Animator>()->enabled(); }
    /// The text once typed out.
    std::string typed() {
        // This moves game time on by a whole second, so gate delays and the mission-end delay run
        // on as well; tests that count seconds have to include it.
        seconds(1);
        return text->text;
    }
    void pressSecondary() {
        // Pressed for one frame and let go in the next, so the button isn't still down in the
        // frames that follow.
        input.once.push_back([](engine::Input& in) { in.setMouseButton(1, true); });
        frames(1);
        input.once.push_back([](engine::Input& in) { in.setMouseButton(1, false); });
        frames(1);
    }
    /// Clears `from`, raises `to` and re-arms the gate, as a control does.
    void advance(Flag from, Flag to) {
        // The old flag has to go down, since currentStep() answers with the first raised flag and
        // would otherwise stay on the earlier step. `from` is null when no step came before.
        if (from) t->*from = false;
        t->*to = true;
        t->OnlyOnceTrue();
    }
};

TEST_F(TutorialTest, IdleUntilTheBriefingRaisesTheFirstStepThenShowsItAtOnce) {
    build();
    EXPECT_EQ(TutorialHandling::Instance.get(), t);
    EXPECT_TRUE(TutorialHandling::OnlyOnce) << "open from the start";
    EXPECT_EQ(t->currentStep(), -1);
    seconds(1);
    EXPECT_EQ(text->text, "") << "nothing while no flag is set";
    t->MoveTheJoystick = true;
    frames(1);
    // Showing a step shuts the gate, which keeps the text from restarting every frame while the
    // flag stays up.
    EXPECT_FALSE(TutorialHandling::OnlyOnce);
    EXPECT_TRUE(hint(0).activeSelf());
    EXPECT_EQ(t->Text.size(), size_t(TutorialHandling::kSteps)) << "grown to fit every step";
}

TEST_F(TutorialTest, CurrentStepIsTheFirstRaisedFlag) {
    build();
    struct Case {
        Flag flag;
        int step;
    };
    // Fifteen flags for fourteen steps: both ShootTheTarget flags stand for step 3.
    const Case cases[] = {{&TutorialHandling::MoveTheJoystick, 0},
                          {&TutorialHandling::DragTheFinger, 1},
                          {&TutorialHandling::MoveTheJoystickAndDragTheFinger, 2},
                          {&TutorialHandling::ShootTheTarget, 3},
                          {&TutorialHandling::ShootTheTarget2, 3},
                          {&TutorialHandling::ZoomButton, 4},
                          {&TutorialHandling::ChangeGun, 5},
                          {&TutorialHandling::Setting, 6},
                          {&TutorialHandling::SensitivityAdjust, 7},
                          {&TutorialHandling::AgainSetting, 8},
                          {&TutorialHandling::Gernade, 9},
                          {&TutorialHandling::Jump, 10},
                          {&TutorialHandling::WalkRun, 11},
                          {&TutorialHandling::DogAttackButton, 12},
                          {&TutorialHandling::GameComplete, 13}};
    for (const Case& c : cases) {
        // A new component for each case, outside any scene, so no flag carries over; currentStep()
        // needs nothing but the flags.
        TutorialHandling fresh;
        fresh.*c.flag = true;
        EXPECT_EQ(fresh.currentStep(), c.step);
        // With WalkRun and GameComplete both up, for example, the answer must still be 11, not 13.
        fresh.GameComplete = true;  // below every step flag
        EXPECT_EQ(fresh.currentStep(), c.step);
    }
}

TEST_F(TutorialTest, EachStepTypesItsTextAndMovesTheHighlightOn) {
    build([this](engine::Scene&) {
        // Texts unlike the keys prove that the screen shows the entry and not the key.
        t->Text = {"t0", "t1", "t2", "t3",  "t4",  "t5",  "t6",
                   "t7", "t8", "t9", "t10", "t11", "t12", "t13"};
    });
    // Indexed by step, 0 to 11. The dog step and the last step have tests of their own.
    const Flag flags[] = {&TutorialHandling::MoveTheJoystick,
                          &TutorialHandling::DragTheFinger,
                          &TutorialHandling::MoveTheJoystickAndDragTheFinger,
                          &TutorialHandling::ShootTheTarget,
                          &TutorialHandling::ZoomButton,
                          &TutorialHandling::ChangeGun,
                          &TutorialHandling::Setting,
                          &TutorialHandling::SensitivityAdjust,
                          &TutorialHandling::AgainSetting,
                          &TutorialHandling::Gernade,
                          &TutorialHandling::Jump,
                          &TutorialHandling::WalkRun};
    // The scale each released hint is left at (by hint).
    const engine::Vec3 released[] = {{},
                                     {},
                                     {1, 1, 1},
                                     {1, 1, 1},
                                     {1, 1, 1},
                                     {0.3250892f, 1.710623f, 1.644426f},
                                     {1.5f, 1.5f, 1.5f},
                                     {0.3250892f, 1.710623f, 1.644426f},
                                     {1, 1, 1},
                                     {1, 1, 1}};
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        // A scale no release leaves behind, set anew before each step, so the check below can tell
        // a hint whose scale was really written. Hint 2 is not touched here.
        for (int i = 3; i < TutorialHandling::kHints; ++i)
            hint(i).transform().setLocalScale({2, 2, 2});
        advance(k ? flags[k - 1] : nullptr, flags[k]);
        // Just over kGateDelay, so the gate has opened again and the step has been shown.
        seconds(1.1f);
        EXPECT_EQ(typed(), "t" + std::to_string(k)) << "an unknown key keeps the entry";
        EXPECT_EQ(hint(0).activeSelf(), k == 0 || k == 2);
        EXPECT_EQ(hint(1).activeSelf(), k == 1 || k == 2);
        if (k >= 3) {
            // From step 3 on, step k lights hint k - 1: step 3 lights hint 2, step 11 lights hint
            // 10.
            const int lit = k - 1;  // hint 5 in step 6 gets its animator only
            EXPECT_TRUE(animating(lit));
            if (lit == 7) {
                EXPECT_EQ(hint(7).child(0)->getComponent<engine::Image>()->color, kRed);
                EXPECT_EQ(colour(7), Color::white());
            } else {
                EXPECT_EQ(colour(lit), lit == 5 ? Color::white() : kRed);
            }
        }
        if (k >= 4) {
            // The hint lit by the step before: step 4 releases hint 2, and step 11 releases hint
            // 9, the last entry of `released`.
            const int off = k - 2;
            EXPECT_FALSE(animating(off));
            EXPECT_EQ(colour(off), Color::white());
            EXPECT_EQ(hint(off).transform().localScale(), released[off]);
        }
    }
    EXPECT_EQ(hint(7).child(0)->getComponent<engine::Image>()->color, kRed) << "kept";
}

TEST_F(TutorialTest, StepsCompletedWithinTheGateSkipTheirTexts) {
    build();
    t->MoveTheJoystick = true;
    frames(1);
    advance(&TutorialHandling::MoveTheJoystick, &TutorialHandling::DragTheFinger);
    frames(2);
    advance(&TutorialHandling::DragTheFinger, &TutorialHandling::MoveTheJoystickAndDragTheFinger);
    frames(2);
    // The search also matches the end of step 2's text, so it rules out both later steps while the
    // gate is shut.
    EXPECT_EQ(text->text.find("dragthefinger"), std::string::npos) << "step 0's text still on";
    seconds(1);
    EXPECT_EQ(typed(), "movethejoystickanddragthefinger") << "step 1 never shown";
    EXPECT_TRUE(hint(0).activeSelf());
    EXPECT_TRUE(hint(1).activeSelf());
}

TEST_F(TutorialTest, SettingsPressedTwiceGoFromStepSevenStraightToNine) {
    build();
    auto& buttons = s_hud().addComponent<ButtonController>();
    t->Setting = true;
    frames(1);
    EXPECT_EQ(typed(), "presssettingbutton");
    // The first press completes the settings step and leads to the sensitivity step; the second,
    // below, must pass over step 8 and raise the grenade flag directly.
    buttons.SettingSlider();
    seconds(1.1f);
    EXPECT_EQ(typed(), "pressAdjustSensitivityKnob");
    buttons.SettingSlider();  // the slider left alone
    EXPECT_FALSE(t->AgainSetting);
    EXPECT_TRUE(t->Gernade);
    seconds(1.1f);
    EXPECT_EQ(typed(), "pressgrenadebutton");
}

TEST_F(TutorialTest, WithoutTheDogTheRunControlLeadsToTheLastStepAndTheEnd) {
    build();
    t->WalkRun = true;
    frames(1);
    advance(&TutorialHandling::WalkRun, &TutorialHandling::DogAttackButton);
    seconds(1.1f);
    EXPECT_TRUE(t->GameComplete);
    EXPECT_FALSE(t->DogAttackButton);
    EXPECT_FALSE(enemy->activeSelf()) << "no dog: no enemy for it";
    EXPECT_TRUE(engine.log().contains("INS"));
    EXPECT_TRUE(engine.log().contains("Complete")) << "step 13 in the next frame";
    EXPECT_EQ(typed(), "equibenemyweapons");
    // The last text came up about 1 s into the 1.1 s wait, and typed() added another, so only some
    // 1.1 s of the 6 s have gone by.
    EXPECT_TRUE(t->isInvoking(TutorialHandling::kGameCompletName));
    seconds(6);
    EXPECT_TRUE(engine.log().contains("no level end")) << "none in this scene: one line";
}

TEST_F(TutorialTest, WithTheDogTheStepCarriesPlayerAndDogToItsPlace) {
    GameObject* dog = nullptr;
    designer = [&](engine::Scene& s) {
        GameObject& root = s.create("Tutorial");
        t = &root.addComponent<TutorialHandling>();
        t->DogIsInGame = true;
        GameObject& textObj = s.create("TextObj", &root);
        text = &textObj.addComponent<engine::Text>();
        t->TextObj = &textObj;
        t->Text.assign(TutorialHandling::kStepKeys.begin(), TutorialHandling::kStepKeys.end());
        enemy = &s.create("EnemyForDogAttack");
        enemy->setActive(false);
        t->EnemyForDogAttack = enemy;
        // Given a parent on purpose: ending with none shows that the dog was released from the
        // player and not put back under "Dogs".
        dog = &s.create("Dog", &s.create("Dogs"));
        // Far from the target, so only the carrying can bring it to about (731.991, -257.544,
        // 357.606), which is kDogStepPlace plus kDogOffset.
        dog->transform().setPosition({20, 0, 20});
        dog->addComponent<engine::NavMeshAgent>();
        dog->addComponent<DogScript>();
    };
    load();
    frames(2);
    t->DogAttackButton = true;
    frames(1);
    EXPECT_TRUE(enemy->activeSelf());
    const engine::Vec3 p = FPSPlayer::Instance->transform().position();
    // Compared with a tolerance, as neighbouring floats near 732 already lie about 0.00006 apart.
    EXPECT_NEAR(engine::Vec3::distance(p, TutorialHandling::kDogStepPlace), 0, 1e-3f);
    EXPECT_NEAR(
        engine::Vec3::distance(dog->transform().position(),
                               TutorialHandling::kDogStepPlace + TutorialHandling::kDogOffset),
        0, 1e-3f)
        << "carried along at its offset, the player unturned";
    EXPECT_EQ(dog->parent(), nullptr) << "detached again";
    EXPECT_TRUE(dog->getComponent<engine::NavMeshAgent>()->enabled());
    // This text object has no TypeWriterEffect, so the full line is expected after a single frame.
    EXPECT_EQ(text->text, "pressdogbutton");
    EXPECT_FALSE(t->GameComplete) << "the dog command completes it";
    EXPECT_FALSE(engine.log().contains("INS"));
}

TEST_F(TutorialTest, WithTheDogMissingTheDogStepStillShowsWithALogLine) {
    build([this](engine::Scene&) { t->DogIsInGame = true; });
    t->DogAttackButton = true;
    frames(1);
    EXPECT_TRUE(enemy->activeSelf());
    EXPECT_TRUE(engine.log().contains("the dog step needs the dog"));
    EXPECT_FALSE(hint(2).activeSelf()) << "fire hint off with the dog";
    EXPECT_TRUE(animating(11));
    EXPECT_EQ(typed(), "pressdogbutton");
}

TEST_F(TutorialTest, TheSecondaryMouseButtonShowsTheCurrentStepAgain) {
    build();
    t->ShootTheTarget = true;
    EXPECT_EQ(typed(), "pressfirebutton");
    // Undoes the visible results of the first showing, so the red and the text seen later can only
    // come from a second one.
    hint(2).getComponent<engine::TouchButton>()->normalColor = Color::white();
    text->text.clear();
    frames(3);
    EXPECT_EQ(text->text, "") << "shown once";
    pressSecondary();
    EXPECT_EQ(colour(2), kRed);
    EXPECT_EQ(typed(), "pressfirebutton");
}

TEST_F(TutorialTest, MissingHintsAndTextObjAreSkippedWithALogLine) {
    build([this](engine::Scene&) {
        // Covers both ways a hint can be absent: an index past the end of the list and a null
        // entry within it.
        t->TutorialObjs.resize(3);  // hints 3 .. 11 absent
        t->TutorialObjs[1] = nullptr;
        t->TextObj = nullptr;
    });
    t->DragTheFinger = true;
    frames(1);
    EXPECT_TRUE(engine.log().contains("hint 1 missing"));
    EXPECT_TRUE(engine.log().contains("no TextObj"));
    // Step 4 lights hint 3, the first index beyond the shortened list.
    advance(&TutorialHandling::DragTheFinger, &TutorialHandling::ZoomButton);
    seconds(1.1f);
    EXPECT_TRUE(engine.log().contains("hint 3 missing"));
    EXPECT_EQ(t->Text[4], "presszoombutton") << "unknown key: the entry kept";
}

}  // namespace
}  // namespace game
