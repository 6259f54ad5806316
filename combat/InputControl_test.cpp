// The rig's input reader: the move stick's shaping, the buttons, the look from touch drags,
// the mouse and the look stick scaled by "Aim", the pad latches, and the tutorial's steps.
#include "combat/InputControl.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>

#include "combat/CombatNames.h"
#include "combat/FPSPlayer.h"
#include "content/testing/GameTest.h"
#include "missions/TutorialHandling.h"

namespace game {
namespace {

using content::testing::GameTest;
using engine::Vec2;

// Shaped and clamped values are listed apart because a shaped stick can be longer than 1: "right
// and forward" shapes to an x of 1.026, which moveX cuts to 1 while moveInput keeps the excess.
struct StickCase {
    const char* name;
    Vec2 stick;
    Vec2 shaped;         ///< after the full-deflection rule and the dead zone
    float moveX, moveY;  ///< after clamping
};

// GameTest already brings the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second base.
class StickTest : public GameTest, public ::testing::WithParamInterface<StickCase> {};

// The tolerance of 0.002 covers the table's rounding to three decimals. Both stages are checked
// from the same frame, so a failure in moveX alone points at the clamp and one in moveInput at the
// shaping before it.
TEST_P(StickTest, TheMoveStickIsShapedAndClamped) {
    const StickCase& c = GetParam();
    load();
    input.each = [&c](engine::Input& in) {
        in.setAxis("Joystick Move X", c.stick.x);
        in.setAxis("Joystick Move Y", c.stick.y);
    };
    frames(1);
    EXPECT_NEAR(controls().moveInput.x, c.shaped.x, 0.002f) << c.name;
    EXPECT_NEAR(controls().moveInput.y, c.shaped.y, 0.002f) << c.name;
    EXPECT_NEAR(controls().moveX, c.moveX, 0.002f) << c.name;
    EXPECT_NEAR(controls().moveY, c.moveY, 0.002f) << c.name;
}

// In the left row x stays as pushed: (-0.3, 1) has length 1.044, the dead zone turns that into
// 0.844 / 0.8 = 1.055, and both components grow by 1.055 / 1.044, giving (-0.303, 1.011). The dead
// zone row has length 0.18, just under 0.2.
INSTANTIATE_TEST_SUITE_P(
    Cases, StickTest,
    ::testing::Values(
        // Right counts as full right: (1, 0.5) of length 1.118, scaled by (1.118 - 0.2) / 0.8.
        StickCase{"right and forward", {0.3f, 0.5f}, {1.026f, 0.513f}, 1, 0.513f},
        // Forward counts as full forward while the stick does not point right.
        StickCase{"left and forward", {-0.3f, 0.5f}, {-0.303f, 1.011f}, -0.303f, 1},
        StickCase{"inside the dead zone", {-0.1f, -0.15f}, {0, 0}, 0, 0},
        // A push right inside the dead zone stays still; one beyond it reads full right.
        StickCase{"a drift right", {0.05f, 0}, {0, 0}, 0, 0},
        StickCase{"a light push right", {0.25f, 0}, {1, 0}, 1, 0},
        StickCase{"back", {0, -1}, {0, -1}, 0, -1}, StickCase{"centre", {0, 0}, {0, 0}, 0, 0}));

TEST(InputControlRules, DeadZoneOfOneOrMoreReadsNothing) {
    // This vector is about 1.27 long, beyond the dead zone of 1, so a length check alone would let
    // it through to a division by 1 - 1 = 0.
    EXPECT_EQ(InputControl::applyDeadzone({0.9f, 0.9f}, 1), Vec2{});
    // A NaN length compares false with everything, so a plain "shorter than" check would pass it
    // on and NaN would reach the movement.
    EXPECT_EQ(InputControl::applyDeadzone({NAN, 0}, 0.2f), Vec2{});
}

class InputTest : public GameTest {};

// Left and Right add up to 0 rather than one winning, while Forward alone gives 1. With no stick
// deflection set, moveY takes the button value.
TEST_F(InputTest, OpposedButtonsCancelAndSingleOnesReadFull) {
    load();
    input.each = [](engine::Input& in) {
        in.setButton("Left", true);
        in.setButton("Right", true);
        in.setButton("Forward", true);
    };
    frames(1);
    EXPECT_EQ(controls().moveXButton, 0);
    EXPECT_EQ(controls().moveYButton, 1);
    EXPECT_EQ(controls().moveY, 1);
}

/// Runs `check` in its update, after the rig's input reader has run its own in that frame.
class ReadProbe : public engine::Behaviour<ReadProbe> {
public:
    std::function<void()> check;
    void update() override {
        // Calling an empty std::function throws, so a probe without a check does nothing.
        if (check) check();
    }
};

// The rig's fields read what the Input holds under each name, over seeded frames of buttons
// going down, held and up and axes moving (the names are found once, not hashed each frame).
TEST_F(InputTest, EveryFieldReadsItsNameOverSeededFrames) {
    // A null member pointer skips that comparison. Fire and Zoom have no held entry because their
    // hold fields also answer to a trigger axis; Fire's is compared separately at the end of the
    // check.
    struct Button {
        const char* name;
        bool InputControl::*held;
        bool InputControl::*down;
    };
    // The names must match those in kButtonNames. Of the ten numbered weapon buttons 1, 5 and 0
    // are sampled; a new button is covered only once it has a row here.
    const Button buttons[] = {
        {"Left", &InputControl::leftHold, nullptr},
        {"Right", &InputControl::rightHold, nullptr},
        {"Forward", &InputControl::forwardHold, nullptr},
        {"Back", &InputControl::backHold, nullptr},
        {"Fire", nullptr, &InputControl::firePress},
        {"Zoom", nullptr, &InputControl::zoomPress},
        {"Reload", nullptr, &InputControl::reloadPress},
        {"Fire Mode", nullptr, &InputControl::fireModePress},
        {"Jump", &InputControl::jumpHold, &InputControl::jumpPress},
        {"Prone", &InputControl::proneHold, nullptr},
        {"Lean Left", &InputControl::leanLeftHold, nullptr},
        {"Lean Right", &InputControl::leanRightHold, nullptr},
        {"Use", &InputControl::useHold, &InputControl::usePress},
        {"Toggle Camera", &InputControl::toggleCameraHold, &InputControl::toggleCameraDown},
        {"Throw Grenade", &InputControl::grenadeHold, nullptr},
        {"Melee Attack", nullptr, &InputControl::meleePress},
        {"Toggle Flashlight", nullptr, &InputControl::flashlightPress},
        {"Holster Weapon", nullptr, &InputControl::holsterPress},
        {"Drop Weapon", nullptr, &InputControl::dropPress},
        {"Bullet Time", nullptr, &InputControl::bulletTimePress},
        {"Toggle Deadzone Aiming", nullptr, &InputControl::deadzonePress},
        {"Help", nullptr, &InputControl::helpPress},
        {"Main Menu", nullptr, &InputControl::menuPress},
        {"Pause", nullptr, &InputControl::pausePress},
        {"Select Next Weapon", nullptr, &InputControl::selectNextPress},
        {"Select Previous Weapon", nullptr, &InputControl::selectPrevPress},
        {"Select Next Grenade", nullptr, &InputControl::selectGrenPress},
        {"Select Weapon 1", nullptr, &InputControl::selectWeap1Press},
        {"Select Weapon 5", nullptr, &InputControl::selectWeap5Press},
        {"Select Weapon 0", nullptr, &InputControl::selectWeap0Press},
    };
    load();
    // The fixed seed, used with plain remainders instead of a standard distribution, gives the
    // same sequence on every run and every standard library, so a failing frame number can be
    // reproduced.
    std::mt19937 rng(7);
    // Each button is written in about a quarter of the frames, half of those times as down, so
    // presses and releases of different buttons fall on different frames.
    input.each = [&](engine::Input& in) {
        for (const Button& b : buttons)
            if (rng() % 4 == 0) in.setButton(b.name, rng() % 2 == 0);
        // The cast to int comes before the subtraction because the generator is unsigned: without
        // it 0 - 1 would wrap to a huge number instead of giving -1. The results are -1, 0 and 1.
        if (rng() % 4 == 0) in.setAxis("Mouse Scroll Wheel", float(int(rng() % 3) - 1));
        // The values are 0, 0.1 and 0.2. The middle one equals kTriggerThreshold, so it checks
        // that a trigger exactly at the threshold does not count as held.
        if (rng() % 4 == 0) in.setAxis("Xbox R Trigger", float(rng() % 3) * 0.1f);
    };
    const engine::Input& in = engine.input();
    const InputControl& c = controls();
    int checked = 0;
    // Comparing inside the frame matters for buttonDown and buttonUp, whose edges belong to a
    // single frame: the probe sees the same input state that the reader has just sampled.
    rig.player->addComponent<ReadProbe>().check = [&] {
        // A restarting player reads no input, so the fields need not match the Input then. Such
        // frames are skipped and left out of the count.
        if (!c.FPSPlayerComponent || c.FPSPlayerComponent->restarting) return;
        ++checked;
        for (const Button& b : buttons) {
            if (b.held) {
                EXPECT_EQ(c.*b.held, in.button(b.name)) << b.name << " frame " << checked;
            }
            if (b.down) {
                EXPECT_EQ(c.*b.down, in.buttonDown(b.name)) << b.name << " frame " << checked;
            }
        }
        EXPECT_EQ(c.usePressUp, in.buttonUp("Use"));
        EXPECT_EQ(c.mouseWheel, in.axis("Mouse Scroll Wheel"));
        EXPECT_EQ(c.fireHold,
                  in.axis("Xbox R Trigger") > InputControl::kTriggerThreshold || in.button("Fire"));
    };
    frames(120);
    // Since frames can be skipped, this makes sure that more than 30 of the 120 were really
    // compared; otherwise the test could pass without checking anything.
    EXPECT_GT(checked, 30);
}

// The drag axis gets neither dead zone, acceleration nor frame time: 4 x 0.5 = 2, then 4 x 1 = 4
// once the preference changes.
TEST_F(InputTest, MouseLookIsTheRawAxisTimesAim) {
    load();
    engine.prefs().setFloat(pref::kAim, 0.5f);
    input.each = [](engine::Input& in) { in.setAxis("Mouse X", 4); };
    frames(1);
    EXPECT_FLOAT_EQ(controls().lookX, 2);
    EXPECT_FLOAT_EQ(controls().lookY, 0);
    // A change of the slider takes effect on the next frame.
    engine.prefs().setFloat(pref::kAim, 1);
    frames(1);
    EXPECT_FLOAT_EQ(controls().lookX, 4);
}

TEST_F(InputTest, ADragWithoutLookAxesCountsAsALookPadDrag) {
    load();
    frames(2);
    engine.prefs().setFloat(pref::kAim, 0.5f);
    // Only the drag is fed in and the "Mouse X" and "Mouse Y" axes stay unset, which is the case
    // where lookAxes falls back to the drag.
    input.each = [](engine::Input& in) { in.addLookDelta({30, -10}); };
    frames(1);
    // The frame time is read after the frame has run, so it is the one the reader used. With a
    // smoothed frame time of 0.02, k is 0.005 and the drag of (30, -10) gives a look of (0.15,
    // -0.05).
    const float k = engine.time().smoothDeltaTime() * 0.5f * 0.5f;  // pad's Aim, then the rig's
    EXPECT_NEAR(controls().lookX, 30 * k, 1e-5f);
    EXPECT_NEAR(controls().lookY, -10 * k, 1e-5f);
}

// The order shows in the result. At 60 frames per second 0.8 accelerates to 0.64 and the dead zone
// leaves 0.44 / 0.8 = 0.55; the dead zone first would give 0.75, and squaring that 0.5625.
TEST_F(InputTest, TheLookStickIsAcceleratedBeforeItsDeadZone) {
    load();
    frames(2);
    input.each = [](engine::Input& in) { in.setAxis("Joystick Look X", 0.8f); };
    frames(1);
    const float v = 0.8f * 0.8f * engine.time().smoothDeltaTime() * InputControl::kLookRate;
    // The literals 0.2 and 0.8 are the default dead zone and its remainder, so they have to change
    // along with that default.
    const float expected = v < controls().deadzone ? 0 : (v - 0.2f) / 0.8f;
    EXPECT_NEAR(controls().lookX, expected, 1e-4f);
    // Guards against a frame so short that the accelerated value falls inside the dead zone, where
    // the comparison above would only match zero with zero.
    EXPECT_GT(controls().lookX, 0);
}

// The right trigger at 0.2 passes the threshold of 0.1 and the left one at 0.05 does not, with
// neither button down, so the holds come from the axes alone.
TEST_F(InputTest, TriggersHoldFireAndZoomPastTheirThreshold) {
    load();
    input.each = [](engine::Input& in) {
        in.setAxis("Xbox R Trigger", 0.2f);
        in.setAxis("Xbox L Trigger", 0.05f);
    };
    frames(1);
    EXPECT_TRUE(controls().fireHold);
    EXPECT_FALSE(controls().zoomHold);
}

// The second frame with the axis unchanged must keep the hold but drop the press, which needs a
// latch remembered between frames.
TEST_F(InputTest, PadDirectionsPressOnlyOnTheirFirstFrame) {
    load();
    input.each = [](engine::Input& in) { in.setAxis("Xbox Dpad X", 1); };
    frames(1);
    EXPECT_TRUE(controls().xboxDpadRightPress);
    EXPECT_TRUE(controls().xboxDpadRightHold);
    frames(1);
    EXPECT_FALSE(controls().xboxDpadRightPress);
    EXPECT_TRUE(controls().xboxDpadRightHold);
    // The axis jumps from 1 to -1 with no frame at 0 between. Left must still count as a fresh
    // press, so each direction needs its own latch.
    input.each = [](engine::Input& in) { in.setAxis("Xbox Dpad X", -1); };
    frames(1);
    EXPECT_TRUE(controls().xboxDpadLeftPress);
    EXPECT_FALSE(controls().xboxDpadRightHold);
    input.each = [](engine::Input& in) { in.setAxis("Xbox Dpad X", 0); };
    frames(1);
    EXPECT_FALSE(controls().xboxDpadLeftHold);
    // The latch has to clear on release, or the next push to the left would not register as a
    // press.
    EXPECT_FALSE(controls().xbdpLstate);
}

// A button and a stick are both driven while the flag is set, so a reader that blocked only one of
// them would fail here.
TEST_F(InputTest, ARestartingPlayerReadsNoInput) {
    load();
    frames(1);
    player().restarting = true;
    input.each = [](engine::Input& in) {
        in.setButton("Fire", true);
        in.setAxis("Joystick Move Y", 1);
    };
    frames(1);
    EXPECT_FALSE(controls().fireHold);
    EXPECT_EQ(controls().moveY, 0);
}

TEST_F(InputTest, TheTutorialAdvancesOneStepPerCondition) {
    designer = [](engine::Scene& s) {
        // The step flag is set while the scene is being built, before load(), so the tutorial is
        // already waiting in that step on the first frame.
        s.create("Tutorial").addComponent<TutorialHandling>().MoveTheJoystick = true;
    };
    load();
    frames(1);
    TutorialHandling* t = TutorialHandling::Instance.get();
    ASSERT_NE(t, nullptr);
    input.each = [](engine::Input& in) { in.setAxis("Joystick Move Y", 1); };
    frames(1);
    EXPECT_FALSE(t->MoveTheJoystick);
    EXPECT_TRUE(t->DragTheFinger);
    // Advancing a step also leaves a delayed call pending on the tutorial, and isInvoking shows
    // that it was scheduled.
    EXPECT_TRUE(t->isInvoking(TutorialHandling::kOnlyOncetrueName));
    // The look is multiplied by Aim, so a stored 0 would hide the drag from the tutorial; 1 passes
    // it through unchanged.
    engine.prefs().setFloat(pref::kAim, 1);
    // The stick stays forward because the step after the drag needs look and movement together.
    // This input satisfies both steps, yet the first frame may take only one of them.
    input.each = [](engine::Input& in) {
        in.setAxis("Joystick Move Y", 1);
        in.setAxis("Mouse X", 1);
    };
    frames(1);
    EXPECT_TRUE(t->MoveTheJoystickAndDragTheFinger) << "one step a frame for this pair";
    frames(1);
    EXPECT_TRUE(t->ShootTheTarget);
    input.press("Fire");
    frames(1);
    EXPECT_TRUE(t->ZoomButton);
}

/// One of the input component's tutorial writers: the step it waits in, what is held for a
/// frame, and whether the step moves on.
struct TutorialWriterCase {
    const char* name;
    bool TutorialHandling::*from;
    bool TutorialHandling::*to;
    std::function<void(engine::Input&)> held;
    bool advances;
};

class TutorialWriterTest : public GameTest,
                           public ::testing::WithParamInterface<TutorialWriterCase> {};

// The designer raises the waiting step, one frame runs without input, then the row's input is
// applied for a single frame. Rows that do not advance must leave the old step raised, the next
// one down and no delayed call pending.
TEST_P(TutorialWriterTest, ClearsItsStepRaisesTheNextAndReArmsTheGate) {
    const TutorialWriterCase& c = GetParam();
    designer = [&c](engine::Scene& s) {
        // The member access binds tighter than the pointer-to-member operator, so the flag is set
        // on the component that addComponent returns.
        s.create("Tutorial").addComponent<TutorialHandling>().*c.from = true;
    };
    load();
    engine.prefs().setFloat(pref::kAim, 1);
    frames(1);
    TutorialHandling* t = TutorialHandling::Instance.get();
    ASSERT_NE(t, nullptr);
    input.once.push_back(c.held);
    frames(1);
    EXPECT_EQ(t->*c.from, !c.advances);
    EXPECT_EQ(t->*c.to, c.advances);
    EXPECT_EQ(t->isInvoking(TutorialHandling::kOnlyOncetrueName), c.advances);
}

using T = TutorialHandling;
// NaN compares unequal to zero, so a plain "wheel is not zero" check would take it for a scroll;
// the NaNWheel row expects the step to stay.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Gun changing accepts the wheel and the next and previous buttons but not the grenade button. The
// row names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Steps, TutorialWriterTest,
    ::testing::Values(
        TutorialWriterCase{"Stick", &T::MoveTheJoystick, &T::DragTheFinger,
                           [](engine::Input& in) { in.setAxis("Joystick Move Y", 1); }, true},
        TutorialWriterCase{"StillStick", &T::MoveTheJoystick, &T::DragTheFinger,
                           [](engine::Input&) {}, false},
        TutorialWriterCase{"Look", &T::DragTheFinger, &T::MoveTheJoystickAndDragTheFinger,
                           [](engine::Input& in) { in.setAxis("Mouse X", 1); }, true},
        TutorialWriterCase{"LookAndMove", &T::MoveTheJoystickAndDragTheFinger, &T::ShootTheTarget,
                           [](engine::Input& in) {
                               // Both axes must be set in the same frame; LookAlone below shows
                               // that the drag by itself does not finish this step.
                               in.setAxis("Mouse X", 1);
                               in.setAxis("Joystick Move Y", 1);
                           },
                           true},
        TutorialWriterCase{"LookAlone", &T::MoveTheJoystickAndDragTheFinger, &T::ShootTheTarget,
                           [](engine::Input& in) { in.setAxis("Mouse X", 1); }, false},
        TutorialWriterCase{"Fire", &T::ShootTheTarget, &T::ZoomButton,
                           [](engine::Input& in) { in.setButton("Fire", true); }, true},
        TutorialWriterCase{"Zoom", &T::ZoomButton, &T::ChangeGun,
                           [](engine::Input& in) { in.setButton("Zoom", true); }, true},
        TutorialWriterCase{"Wheel", &T::ChangeGun, &T::Setting,
                           [](engine::Input& in) { in.setAxis("Mouse Scroll Wheel", -1); }, true},
        TutorialWriterCase{"NextButton", &T::ChangeGun, &T::Setting,
                           [](engine::Input& in) { in.setButton("Select Next Weapon", true); },
                           true},
        TutorialWriterCase{"PreviousButton", &T::ChangeGun, &T::Setting,
                           [](engine::Input& in) { in.setButton("Select Previous Weapon", true); },
                           true},
        TutorialWriterCase{"GrenadeButton", &T::ChangeGun, &T::Setting,
                           [](engine::Input& in) { in.setButton("Select Next Grenade", true); },
                           false},
        TutorialWriterCase{"NaNWheel", &T::ChangeGun, &T::Setting,
                           [](engine::Input& in) { in.setAxis("Mouse Scroll Wheel", kNaN); },
                           false},
        TutorialWriterCase{"Jump", &T::Jump, &T::WalkRun,
                           [](engine::Input& in) { in.setButton("Jump", true); }, true},
        TutorialWriterCase{"FireOutOfTurn", &T::Jump, &T::WalkRun,
                           [](engine::Input& in) { in.setButton("Fire", true); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
