// The touch-controls layer end to end: joystick, touch buttons, look pad, several fingers at
// once, scripted input through the same layer, and the desktop bindings.
#include <gtest/gtest.h>

#include "engine/core/Script.h"
#include "engine/ui/Button.h"
#include "engine/ui/TouchAxisButton.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchLookPad.h"
#include "engine/ui/UiTestScene.h"
#include "engine/ui/VirtualJoystick.h"

namespace engine {
namespace {

using testing::UiScene;

/// A HUD: a stick at the bottom left, a fire button at the bottom right, a look pad over the
/// right half behind the button.
struct TouchControlsTest : ::testing::Test, UiScene {
    TouchControlsTest() {
        GameObject& hud = canvas("TouchControls");
        pad = &image("LookPad", hud, 640, 0, 640, 720, Color::clear())
                   .gameObject()
                   .addComponent<TouchLookPad>();
        stick =
            &image("Stick", hud, 100, 100, 200, 200).gameObject().addComponent<VirtualJoystick>();
        knob = element("Knob", stick->gameObject(), 75, 75, 50, 50).getComponent<RectTransform>();
        stick->handle = knob;
        stick->horizontalAxis = "Joystick Move X";
        stick->verticalAxis = "Joystick Move Y";
        Image& fireImage = image("FireButton", hud, 1000, 100, 120, 120);
        fire = &fireImage.gameObject().addComponent<TouchButton>();
        fire->buttonName = "Fire";
        fire->normalColor = Color::white();
        fire->pressedColor = Color::red();
        engine.prefs().setFloat("Aim", 0.5f);
        pad->sensitivityKey = "Aim";
        // A game's desktop table, as content installs one.
        InputBindings& b = ui.bindings();
        b.keyAxes.push_back({"Joystick Move Y", "S", "W"});
        b.keyButtons = {{"Jump", "Space"}};
        b.mouseButtons = {{"Fire", 0}};
        b.declaredAxes.insert(b.declaredAxes.end(), {"Joystick Move X", "Joystick Move Y"});
        b.declaredButtons = {"Fire", "Jump"};
        frame();
    }
    Input& in() { return engine.input(); }
    TouchLookPad* pad;
    VirtualJoystick* stick;
    RectTransform* knob;
    TouchButton* fire;
};

TEST_F(TouchControlsTest, TheStickReadsAsTwoAxesWithinItsCircle) {
    press({230, 200});  // 30 px right of the centre; the stick reaches 100 px
    frame();
    EXPECT_NEAR(in().axis("Joystick Move X"), 0.3f, 1e-5f);
    EXPECT_NEAR(in().axis("Joystick Move Y"), 0.0f, 1e-5f);
    EXPECT_NEAR(knob->anchoredPosition.x, 30, 1e-3f);  // the knob follows, canvas units
    move({200, 500}, {-30, 300});                      // far above: clamped to the circle
    frame();
    EXPECT_NEAR(in().axis("Joystick Move Y"), 1.0f, 1e-5f);
    EXPECT_NEAR(in().axis("Joystick Move X"), 0.0f, 1e-5f);
    lift({200, 500});
    frame();
    EXPECT_EQ(in().axis("Joystick Move Y"), 0);
    EXPECT_EQ(knob->anchoredPosition, (Vec2{0, 0}));
}

TEST_F(TouchControlsTest, AxisButtonsHoldTheirValueAndSumWithTheStick) {
    GameObject& hud = *fire->gameObject().parent();
    auto& brake =
        image("Brake", hud, 400, 100, 100, 100).gameObject().addComponent<TouchAxisButton>();
    brake.axisName = "Joystick Move Y";
    brake.value = -1;
    frame();
    press({450, 150});
    frame();
    EXPECT_NEAR(in().axis("Joystick Move Y"), -1, 1e-5f);
    press({200, 300}, 2);  // the stick fully up as well: they cancel
    frame();
    EXPECT_NEAR(in().axis("Joystick Move Y"), 0, 1e-5f);
    lift({450, 150});
    lift({200, 300}, 2);
    frame();
    EXPECT_EQ(in().axis("Joystick Move Y"), 0);
}

TEST_F(TouchControlsTest, EachFingerDrivesTheControlItStartedOn) {
    // Events arrive in the frame's input step, as the window delivers them.
    step.once.push_back([this](Input&) {
        press({200, 260}, 1);   // finger 1: stick up
        press({1060, 160}, 2);  // finger 2: fire
        press({800, 500}, 3);   // finger 3: the look pad
        move({820, 490}, {20, -10}, 3);
        move({200, 300}, {0, 40}, 1);
    });
    frame();
    EXPECT_NEAR(in().axis("Joystick Move Y"), 1.0f, 1e-5f);
    EXPECT_TRUE(in().button("Fire"));
    EXPECT_TRUE(in().buttonDown("Fire"));
    EXPECT_EQ(in().lookDelta(), (Vec2{20, -10}));
    // The look axis: pixels x smoothed frame time x the "Aim" preference.
    EXPECT_NEAR(in().axis("Mouse X"), 20 * engine.time().smoothDeltaTime() * 0.5f, 1e-5f);
    // Finger 1 sliding over the pad does not look; a second finger on the pad is ignored.
    step.once.push_back([this](Input&) {
        move({900, 300}, {700, 0}, 1);
        press({700, 600}, 4);
        move({750, 600}, {50, 0}, 4);
    });
    frame();
    EXPECT_EQ(in().lookDelta(), (Vec2{0, 0}));
    EXPECT_EQ(in().axis("Mouse X"), 0);
    step.once.push_back([this](Input&) { lift({1060, 160}, 2); });
    frame();
    EXPECT_FALSE(in().button("Fire"));
    EXPECT_TRUE(in().buttonUp("Fire"));
    EXPECT_GT(in().axis("Joystick Move X"), 0.98f);  // finger 1 still holds the stick
}

TEST_F(TouchControlsTest, TouchButtonsShowTheirPressedColour) {
    press({1060, 160}, 2);
    DrawList2D out = draw();
    // The pad (transparent, skipped), the stick, its knob, then the fire button.
    ASSERT_EQ(out.vertices().size(), 12u);
    EXPECT_EQ(out.vertices()[8].color, Color::red());
    lift({1060, 160}, 2);
    EXPECT_EQ(draw().vertices()[8].color, Color::white());
}

TEST_F(TouchControlsTest, ScriptedInputDrivesTheSameLayer) {
    ScriptParse p = parseScript(
        "0 tap FireButton\n"
        "0 axis \"Joystick Move Y\" 1\n");
    ASSERT_TRUE(p.ok());
    engine.addSystem<ScriptPlayer>(engine, p.actions);
    frame();
    EXPECT_TRUE(in().buttonDown("Fire"));  // a tap is a press and a release this frame
    EXPECT_FALSE(in().button("Fire"));
    frame();
    frame();
    // The untouched stick does not overwrite the script's axis.
    EXPECT_EQ(in().axis("Joystick Move Y"), 1);
}

TEST_F(TouchControlsTest, DesktopKeysAndMouseDriveTheGameNames) {
    step.once.push_back([](Input& i) {
        i.setKey("W", true);
        i.setKey("Left Arrow", true);
        i.setKey("Space", true);
        i.setMouseButton(0, true);
        i.setPointer(true, {400, 400});  // away from every control
    });
    frame();
    EXPECT_EQ(in().axis("Joystick Move Y"), 1);
    EXPECT_EQ(in().axis("Vertical"), 1);
    EXPECT_EQ(in().axis("Horizontal"), -1);
    EXPECT_TRUE(in().button("Jump"));
    EXPECT_TRUE(in().button("Fire"));
    step.once.push_back([](Input& i) {
        i.setKey("W", false);
        i.setKey("Left Arrow", false);
        i.setKey("Space", false);
        i.setMouseButton(0, false);
    });
    frame();
    EXPECT_EQ(in().axis("Vertical"), 0);
    EXPECT_FALSE(in().button("Fire"));

    // A click that starts on a control is the control's, not a shot.
    GameObject& menu = canvas("Menu", 9);
    image("Pause", menu, 380, 380, 40, 40).gameObject().addComponent<Button>();
    ui.pointerEvent({0, PointerEvent::Phase::Down, {400, 400}, {}});
    step.once.push_back([](Input& i) {
        i.setMouseButton(0, true);
        i.setPointer(true, {400, 400});
    });
    frame();
    EXPECT_FALSE(in().button("Fire"));

    // The table is content's to change.
    ui.bindings().keyButtons.push_back({"Throw Grenade", "G"});
    step.once.push_back([](Input& i) { i.setKey("G", true); });
    frame();
    EXPECT_TRUE(in().button("Throw Grenade"));
}

TEST_F(TouchControlsTest, TheMouseLooksAndPassesThroughLookPads) {
    // Mouse events (id 0) played without a window: motion while not dragging a control looks.
    ui.pointerEvent({0, PointerEvent::Phase::Move, {500, 500}, {10, 4}});
    frame();
    EXPECT_EQ(in().lookDelta(), (Vec2{10, 4}));
    EXPECT_NEAR(in().axis("Mouse X"), 10 * ui.bindings().mouseAxisPerPixel, 1e-6f);
    EXPECT_EQ(ui.hitTest({800, 500}, true).control, nullptr);  // the pad lets the mouse by
    EXPECT_EQ(ui.hitTest({800, 500}, false).control, pad);     // a finger takes it
    ui.bindings().mouseLook = MouseLook::WhenLocked;
    ui.pointerEvent({0, PointerEvent::Phase::Move, {500, 500}, {10, 4}});
    frame();
    EXPECT_EQ(in().lookDelta(), (Vec2{0, 0}));
}

TEST_F(TouchControlsTest, AControlThatGoesAwayIsReleased) {
    press({1060, 160}, 2);
    frame();
    EXPECT_TRUE(in().button("Fire"));
    fire->gameObject().setActive(false);
    frame();
    EXPECT_FALSE(in().button("Fire"));
    EXPECT_FALSE(fire->isPressed());
}

TEST_F(TouchControlsTest, ClonesCopyTheLayoutButNotTheFingers) {
    step.once.push_back([this](Input&) {
        press({1060, 160}, 2);
        press({260, 200}, 1);
    });
    frame();
    GameObject& copy = engine.instantiate(*fire->gameObject().parent());
    auto* fire2 = copy.findChild("FireButton")->getComponent<TouchButton>();
    auto* stick2 = copy.findChild("Stick")->getComponent<VirtualJoystick>();
    EXPECT_EQ(fire2->buttonName, "Fire");
    EXPECT_TRUE(fire->isPressed());
    EXPECT_FALSE(fire2->isPressed());
    EXPECT_NEAR(stick->value().x, 0.6f, 1e-5f);
    EXPECT_EQ(stick2->value(), (Vec2{0, 0}));
    EXPECT_EQ(stick2->handle.get(), copy.findChild("Stick/Knob")->getComponent<RectTransform>());
}

}  // namespace
}  // namespace engine
