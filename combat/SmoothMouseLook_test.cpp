// The first-person look: angle clamping, the pitch limits, the yaw wrap and the smoothing.
#include "combat/SmoothMouseLook.h"

#include <gtest/gtest.h>

#include "content/testing/GameTest.h"

namespace game {
namespace {

using content::testing::GameTest;

struct ClampCase {
    float angle, min, max, expected;
};

class ClampAngleTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ClampAngleTest, RemainderBy360ThenClamp) {
    const ClampCase& c = GetParam();
    EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(c.angle, c.min, c.max), c.expected);
}

// The remainder keeps its sign, so -370 gives -10. 445 loses a full turn and lands exactly on the
// limit of 85, while 100 has no turn to lose and is clamped. NaN has to come out as 0, since it
// would otherwise spread into the view's rotation.
INSTANTIATE_TEST_SUITE_P(
    Angles, ClampAngleTest,
    ::testing::Values(ClampCase{370, -360, 360, 10}, ClampCase{-370, -360, 360, -10},
                      ClampCase{720, -360, 360, 0}, ClampCase{100, -85, 85, 85},
                      ClampCase{-100, -85, 85, -85}, ClampCase{445, -85, 85, 85},
                      ClampCase{NAN, -85, 85, 0}));

class LookTest : public GameTest {};

// The input is far larger than the pitch range and is set again every frame, so only the clamp can
// leave exactly 85 and -85. At -85 the forward vector's height is -sin(85°), about -0.9962.
TEST_F(LookTest, PitchStopsAtItsLimits) {
    load();
    engine.prefs().setFloat("Aim", 1);
    input.each = [](engine::Input& in) { in.setAxis("Mouse Y", 50); };
    seconds(1);
    EXPECT_FLOAT_EQ(look().rotationY, 85);
    input.each = [](engine::Input& in) { in.setAxis("Mouse Y", -50); };
    seconds(1);
    EXPECT_FLOAT_EQ(look().rotationY, -85);
    // The camera itself looks 85 degrees down (pitch about the negative right axis).
    EXPECT_NEAR(rig.camera->transform().forward().y, -0.9962f, 0.002f);
}

TEST_F(LookTest, YawWrapsAndTheBodyFollowsIt) {
    load();
    engine.prefs().setFloat("Aim", 1);
    // 92.5 degrees a frame for four frames: 370 wraps to 10.
    input.each = [](engine::Input& in) { in.setAxis("Mouse X", 92.5f / 4); };
    frames(4);
    input.each = nullptr;
    // Clearing `each` only stops new values from being set, so a single zero ends the turn while
    // the smoothing catches up.
    input.once.push_back([](engine::Input& in) { in.setAxis("Mouse X", 0); });
    EXPECT_NEAR(look().rotationX, 10, 1e-3f);
    seconds(0.5f);
    EXPECT_NEAR(rig.camera->transform().eulerAngles().y, 10, 0.05f);
    EXPECT_NEAR(rig.player->transform().eulerAngles().y, 10, 0.05f);
}

TEST_F(LookTest, TheViewTrailsTheTargetUnlessJustTeleported) {
    load();
    frames(2);
    look().rotationX = 60;
    // A teleport at -16 s is longer ago than kTeleportSnap, so this frame takes the slerp and the
    // camera gets only part of the way to 60.
    look().playerMovedTime = -16;
    frames(1);
    const float smoothed = rig.camera->transform().eulerAngles().y;
    EXPECT_GT(smoothed, 1);
    EXPECT_LT(smoothed, 59);
    look().rotationX = 120;
    // With the teleport set to the current time, the next frame falls inside the snap window and
    // the view takes all 120 degrees at once.
    look().playerMovedTime = engine.time().time();
    frames(1);
    EXPECT_NEAR(rig.camera->transform().eulerAngles().y, 120, 0.05f);
}

// At time scale 0 the look's update returns before it reads any input, so the held axis adds
// nothing to the yaw.
TEST_F(LookTest, PausedTimeFreezesTheView) {
    load();
    frames(2);
    engine.prefs().setFloat("Aim", 1);
    engine.time().setTimeScale(0);
    input.each = [](engine::Input& in) { in.setAxis("Mouse X", 5); };
    frames(3);
    EXPECT_EQ(look().rotationX, 0);
    engine.time().setTimeScale(1);
}

}  // namespace
}  // namespace game
