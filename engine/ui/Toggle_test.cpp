/*
 * Drives a toggle and sliders from code and from simulated touches, with a Clicks component
 * recording how often their events call it and the last argument passed. The positions given to
 * press, move and lift follow from the rects given to image.
 */
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "engine/ui/UiTestScene.h"

namespace engine {
namespace {

using testing::Clicks;
using testing::UiScene;

// UiScene is a base, so its engine exists before these members are initialised with it.
struct ControlsTest : ::testing::Test, UiScene {
    Clicks& target = engine.createObject("Receiver").addComponent<Clicks>();
    GameObject& root = canvas("Settings");
};

TEST_F(ControlsTest, ToggleFiresOnEveryChangeFromCodeOrTouch) {
    Image& box = image("Sound", root, 0, 0, 50, 50);
    Toggle& t = box.gameObject().addComponent<Toggle>();
    Image& check = image("Check", box.gameObject(), 10, 10, 30, 30);
    t.graphic = &check;
    t.onValueChanged.add(target, "Flag");
    t.setIsOn(false);  // from code: fires, as the game expects
    EXPECT_EQ(target.count, 1);
    EXPECT_FALSE(target.lastBool);
    EXPECT_FALSE(check.enabled());
    t.setIsOn(false);  // no change, no call
    EXPECT_EQ(target.count, 1);
    press({25, 25});
    lift({25, 25});
    EXPECT_TRUE(t.isOn());
    EXPECT_TRUE(target.lastBool);
    EXPECT_EQ(target.count, 2);
    t.setIsOnWithoutNotify(false);
    EXPECT_EQ(target.count, 2);
}

TEST_F(ControlsTest, SliderPassesItsValueAndFollowsTheFinger) {
    Image& track = image("Aim", root, 100, 100, 200, 20);
    Slider& s = track.gameObject().addComponent<Slider>();
    Image& fill = image("Fill", track.gameObject(), 0, 0, 0, 0);
    fill.gameObject().getComponent<RectTransform>()->stretch();
    s.fillRect = fill.gameObject().getComponent<RectTransform>();
    s.minValue = 0;
    s.maxValue = 2;
    s.onValueChanged.add(target, "Value");
    s.setValue(0.5f);  // from code: fires with the value
    EXPECT_EQ(target.count, 1);
    EXPECT_FLOAT_EQ(target.lastFloat, 0.5f);
    // 0.5 on a range of 0 to 2 fills a quarter of the track.
    EXPECT_FLOAT_EQ(s.fillRect->anchorMax.x, 0.25f);
    s.setValue(5);  // clamped
    EXPECT_FLOAT_EQ(s.value(), 2);
    press({150, 110});  // a quarter of the way along
    EXPECT_FLOAT_EQ(s.value(), 0.5f);
    // x 250 is 150 of the track's 200 px: 0.75 * 2 = 1.5.
    move({250, 110}, {100, 0});
    lift({250, 110});
    EXPECT_FLOAT_EQ(s.value(), 1.5f);
    EXPECT_FLOAT_EQ(target.lastFloat, 1.5f);
    s.wholeNumbers = true;
    // Whole numbers round 1.4 to 1.
    s.setValue(1.4f);
    EXPECT_FLOAT_EQ(s.value(), 1);
    const int calls = target.count;
    // NaN is refused: the value stays 1, nothing fires and the log names the slider by its path.
    s.setValue(NAN);
    EXPECT_FLOAT_EQ(s.value(), 1);
    EXPECT_EQ(target.count, calls);
    EXPECT_TRUE(engine.log().contains("slider 'Settings/Aim': value is not a number"));
}

TEST_F(ControlsTest, WiredArgumentsWinOverTheValue) {
    Image& track = image("Volume", root, 0, 0, 100, 20);
    Slider& s = track.gameObject().addComponent<Slider>();
    // An argument fixed when wiring is passed in place of the slider's 0.9.
    s.onValueChanged.add(target, "Value", Arg(0.25f));
    s.setValue(0.9f);
    EXPECT_FLOAT_EQ(target.lastFloat, 0.25f);
}

}  // namespace
}  // namespace engine
