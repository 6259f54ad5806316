// The default look feel: half a screen of touch drag or of mouse motion turns the view usefully.
#include "content/rig/RigFeel.h"

#include <gtest/gtest.h>

#include "combat/SensitivityScript.h"
#include "content/testing/GameTest.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"

namespace content::rig {
namespace {

using engine::PointerEvent;

class RigFeel : public testing::GameTest {
protected:
    static constexpr float kHalfScreen = 640;  ///< px of the 1280-pixel headless screen
    static constexpr int kDragFrames = 15;

    engine::UiSystem& ui() { return *engine.system<engine::UiSystem>(); }
    /// Moves pointer `id` across half the screen, starting on the look pad, in even steps.
    float turnBy(int64_t id) {
        load();
        seconds(0.5f);  // the default "Aim" is stored, the smoothed frame time settles
        const float before = look().rotationX;
        const engine::Vec2 start{560, 360};
        if (id != 0)
            input.once.push_back([&](engine::Input&) {
                ui().pointerEvent({id, PointerEvent::Phase::Down, start, {}});
            });
        frames(1);
        for (int i = 1; i <= kDragFrames; ++i) {
            const float step = kHalfScreen / kDragFrames;
            input.once.push_back([&, i, step](engine::Input&) {
                ui().pointerEvent(
                    {id, PointerEvent::Phase::Move, start + engine::Vec2{step * i, 0}, {step, 0}});
            });
            frames(1);
        }
        frames(2);
        return look().rotationX - before;
    }
};

TEST_F(RigFeel, HalfAScreenOfDragOrMouseTurnsTheViewSixtyToOneHundredTwentyDegrees) {
    for (int64_t id : {int64_t{1}, int64_t{0}}) {  // a finger on the look pad, then the mouse
        const float turned = turnBy(id);
        EXPECT_FLOAT_EQ(engine.prefs().getFloat("Aim"), game::SensitivityScript::kDefaultAim);
        EXPECT_GE(turned, 60) << "pointer " << id;
        EXPECT_LE(turned, 120) << "pointer " << id;
    }
}

}  // namespace
}  // namespace content::rig
