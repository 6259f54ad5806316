// Input by name and by slot: a slot found once reads what the name reads, frame after frame.
#include "engine/core/Input.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(InputSlots, ReadWhatTheNamesReadOverSeededFrames) {
    Log log;
    log.setEcho(false);
    Input in(log);
    const std::array<std::string_view, 4> buttons{"Fire", "Jump", "Use", "Select Weapon 1"};
    const std::array<std::string_view, 3> axes{"Mouse X", "Mouse Y", "Xbox Dpad X"};
    EXPECT_FALSE(in.findButton("Fire"));  // not declared yet: empty, and no warning
    EXPECT_EQ(in.findAxis("Mouse X"), nullptr);
    EXPECT_FALSE(log.contains("not defined"));
    in.declareButton("Fire");
    in.declareAxis("Mouse X");
    std::array<Input::ButtonSlot, 4> slots;
    for (size_t i = 0; i < buttons.size(); ++i)
        slots[i] = in.findButton(buttons[i]);
    std::array<const float*, 3> axisSlots{};
    for (size_t i = 0; i < axes.size(); ++i)
        axisSlots[i] = in.findAxis(axes[i]);
    EXPECT_TRUE(slots[0]);
    EXPECT_FALSE(slots[1]);
    // Names set later join the table; the slots found before stay valid as it grows.
    for (int i = 0; i < 200; ++i)
        in.declareButton("Filler " + std::to_string(i));
    std::mt19937 rng(3);
    for (int64_t frame = 1; frame < 300; ++frame) {
        in.beginFrame(frame);
        for (std::string_view b : buttons)
            if (rng() % 3 == 0) in.setButton(b, rng() % 2 == 0);
        for (std::string_view a : axes)
            if (rng() % 3 == 0) in.setAxis(a, float(int(rng() % 5) - 2));
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (!slots[i]) slots[i] = in.findButton(buttons[i]);
            if (!slots[i]) continue;
            EXPECT_EQ(in.button(slots[i]), in.button(buttons[i])) << buttons[i] << " " << frame;
            EXPECT_EQ(in.buttonDown(slots[i]), in.buttonDown(buttons[i])) << buttons[i];
            EXPECT_EQ(in.buttonUp(slots[i]), in.buttonUp(buttons[i])) << buttons[i];
        }
        for (size_t i = 0; i < axes.size(); ++i) {
            if (!axisSlots[i]) axisSlots[i] = in.findAxis(axes[i]);
            if (axisSlots[i]) {
                EXPECT_EQ(*axisSlots[i], in.axis(axes[i])) << axes[i];
            }
        }
    }
    EXPECT_FALSE(log.contains("not defined"));
}

}  // namespace
}  // namespace engine
