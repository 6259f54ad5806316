// The walker on a floor with the content's rig: speeds by stance and direction, the run mode
// and its cancelling, jumps and their spacing, falls and their damage, stances and headroom,
// and stairs.
#include "combat/FPSRigidBodyWalker.h"

#include <gtest/gtest.h>

#include <cmath>

#include "combat/Footsteps.h"
#include "content/testing/GameTest.h"
#include "engine/ui/Image.h"
#include "missions/ButtonController.h"

namespace game {
namespace {

using content::testing::GameTest;
using engine::Vec3;

// Fixture that measures speed from the distance covered instead of reading the rigid body's
// velocity, so a speed that is set but never turns into movement still fails a test.
class WalkerTest : public GameTest {
protected:
    /// Average horizontal velocity over `measure` s, after `settle` s of holding the stick.
    Vec3 steadyVelocity(float x, float y, float settle = 2, float measure = 1) {
        // The default settling time outlasts the ramp to full speed: 9 m/s at kSprintAccel, 12
        // m/s², takes 0.75 s. The stick is still held on return, so a caller that wants the player
        // to stop has to release it.
        hold(x, y);
        seconds(settle);
        const Vec3 a = position();
        seconds(measure);
        const Vec3 d = position() - a;
        return Vec3{d.x, 0, d.z} / measure;
    }
};

// One stick position and the velocity it should settle at. The expected values follow from the
// walker's defaults: backwards is 4 x 0.6 = 2.4 m/s, strafing 4 x 0.8 = 3.2, and a diagonal 4 x
// 0.7071 = 2.83 on each axis, without the strafe share on top.
struct SpeedCase {
    const char* name;
    float stickX, stickY;
    bool running;
    float side, forward;  ///< m/s along the player's right and forward
};

class WalkerSpeedTest : public WalkerTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(WalkerSpeedTest, SteadySpeedMatchesTheStanceAndDirection) {
    const SpeedCase& c = GetParam();
    load();
    frames(2);
    // The player starts in run mode, so the walking cases have to leave it before the stick is
    // pushed.
    if (!c.running) walkMode();
    const Vec3 v = steadyVelocity(c.stickX, c.stickY);
    // The player faces +z with +x to the right, so world axes serve directly as side and forward.
    EXPECT_NEAR(v.x, c.side, 0.15f) << c.name;
    EXPECT_NEAR(v.z, c.forward, 0.15f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Directions, WalkerSpeedTest,
    ::testing::Values(SpeedCase{"walk", 0, 1, false, 0, 4},
                      SpeedCase{"backwards at 60 %", 0, -1, false, 0, -2.4f},
                      SpeedCase{"strafe at 80 %", 1, 0, false, 3.2f, 0},
                      SpeedCase{"strafe left", -1, 0, false, -3.2f, 0},
                      // (0.7, 0.7) reads full right, and both axes count: 70.71 % on each.
                      SpeedCase{"diagonal", 0.7f, 0.7f, false, 2.83f, 2.83f},
                      SpeedCase{"run", 0, 1, true, 0, 9},
                      SpeedCase{"a light push still walks at full speed", 0, 0.3f, false, 0, 4}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so other
        // characters become underscores: "backwards at 60 %" turns into "backwards_at_60__". Names
        // must still differ after this.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(WalkerTest, TheRunWalkButtonTogglesTheRunModeAndItsPicture) {
    load();
    frames(2);
    ASSERT_TRUE(controls().sprintHold);  // the player starts running
    player().RunOrWalk();
    EXPECT_FALSE(controls().sprintHold);
    auto* img = hud.runButton->getComponent<engine::Image>();
    ASSERT_NE(img, nullptr);
    ButtonController* bc = ButtonController::Instance.get();
    ASSERT_NE(bc, nullptr);
    // The picture shows what the next press does, not the current mode, so walking displays the
    // run texture.
    EXPECT_EQ(img->sprite.texture, bc->RunTexture.texture) << "walking: a press runs";
    EXPECT_NEAR(steadyVelocity(0, 1).z, 4, 0.15f);
    player().RunOrWalk();
    EXPECT_EQ(img->sprite.texture, bc->WalkTexture.texture) << "running: a press walks";
    EXPECT_NEAR(steadyVelocity(0, 1).z, 9, 0.15f);
}

TEST_F(WalkerTest, ReleasingTheRunHoldWithinTheDelayKeepsRunning) {
    load();
    frames(2);
    controls().sprintHold = false;
    hold(0, 1);
    seconds(1);
    ASSERT_FALSE(walker().sprintActive);
    // A 0.3 s hold is a tap: the run goes on after it.
    controls().sprintHold = true;
    // Shorter than the default sprintDelay of 0.4 s, which in sprint mode 2 separates a tap that
    // toggles from a hold.
    seconds(0.3f);
    controls().sprintHold = false;
    seconds(1);
    EXPECT_TRUE(walker().sprintActive);
    EXPECT_TRUE(walker().canRun);
}

TEST_F(WalkerTest, ReleasingTheRunHoldAfterTheDelayStopsRunning) {
    load();
    frames(2);
    controls().sprintHold = false;
    hold(0, 1);
    seconds(0.5f);
    controls().sprintHold = true;
    // Well past the 0.4 s sprintDelay, so this counts as a hold and the run must end with the
    // release.
    seconds(1);
    ASSERT_TRUE(walker().canRun);
    controls().sprintHold = false;
    frames(2);
    EXPECT_FALSE(walker().sprintActive);
    EXPECT_FALSE(walker().canRun);
}

TEST_F(WalkerTest, AimingStopsTheRunWhichResumesOnceTheZoomIsReleased) {
    load();
    frames(2);
    hold(0, 1);
    seconds(1.5f);
    ASSERT_TRUE(walker().canRun);
    // Assigning the hook replaces the previous one, so it has to push the stick forward as well as
    // press Zoom; otherwise the run could stop merely for lack of input.
    input.each = [](engine::Input& in) {
        in.setAxis("Joystick Move Y", 1);
        in.setButton("Zoom", true);
    };
    frames(2);  // the physics step sees the input of the frame before
    EXPECT_FALSE(walker().canRun);
    EXPECT_TRUE(walker().cancelSprint);
    // Still aiming a second later: the run must stay off for the whole aim, not just at its start.
    seconds(1);
    EXPECT_FALSE(walker().canRun);
    hold(0, 1);
    input.once.push_back([](engine::Input& in) { in.setButton("Zoom", false); });
    frames(3);
    EXPECT_FALSE(player().zoomed) << "a hold longer than the tap ends the aim on release";
    EXPECT_TRUE(walker().canRun);
}

TEST_F(WalkerTest, WithFireHeldTheRunTriesToResumeTwoSecondsAfterItStopped) {
    load();
    frames(2);
    hold(0, 1);
    seconds(1.5f);
    ASSERT_TRUE(walker().canRun);
    input.each = [](engine::Input& in) {
        in.setAxis("Joystick Move Y", 1);
        in.setButton("Fire", true);
    };
    frames(2);
    ASSERT_FALSE(walker().canRun);
    // The interval is timed from the first moment the run is seen to be off, which is why the
    // check allows 0.05 s around kRunResumeDelay.
    const float stopped = engine.time().time();
    // A negative value means not resumed yet; if the flag is never set, the difference below is
    // negative and the test fails.
    float resumed = -1;
    for (int i = 0; i < 90 && resumed < 0; ++i) {
        frames(1);
        if (walker().RunAfterFire) resumed = engine.time().time();
        EXPECT_FALSE(walker().canRun) << "firing keeps the run off";
    }
    EXPECT_NEAR(resumed - stopped, 2, 0.05f);
}

TEST_F(WalkerTest, RunningSwitchesAimingOff) {
    load();
    frames(2);
    hold(0, 1);
    seconds(1.5f);
    ASSERT_TRUE(walker().canRun);
    // Set directly, without the Zoom button, so the only thing that can clear it is the run
    // already under way.
    player().zoomed = true;
    frames(1);
    EXPECT_FALSE(player().zoomed);
}

// The expected rise comes from jumpSpeed scaled to the standing capsule: 4 x 2 / 2.24 = 3.57.
// Under doubled gravity the height is half of that, 1.786 m.
TEST_F(WalkerTest, AJumpRisesAboutOnePointEightMetresAndLands) {
    load();
    seconds(1);
    const float rest = feetY();
    input.press("Jump");
    float top = rest;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        top = std::max(top, feetY());
    }
    // v = sqrt(2 x 3.57 x 9.81) m/s against twice the world gravity.
    EXPECT_NEAR(top - rest, 1.786f, 0.12f);
    // Sixty frames must cover the whole flight, since the peak and the landing are both checked
    // after the same loop.
    EXPECT_TRUE(walker().grounded);
    EXPECT_FALSE(walker().jumping);
    EXPECT_NEAR(feetY(), rest, 0.05f);
}

TEST_F(WalkerTest, ACloneOfAStartedRigKeepsTheDesignersValuesAndJumpsAsHigh) {
    // A share above 1 is outside the usable range, so it shows both that start keeps the
    // designer's field as set and that the movement uses a limited copy.
    designer = [this](engine::Scene&) { walker().backwardSpeedPercentage = 1.5f; };
    load();
    seconds(1);
    const FPSRigidBodyWalker& original = walker();
    EXPECT_FLOAT_EQ(original.jumpSpeed, 4) << "start leaves the designer's value";
    EXPECT_FLOAT_EQ(original.backwardSpeedPercentage, 1.5f);
    // The copy is made from a walker that has already started, 10 m to the side so the two bodies
    // do not overlap. The original is then switched off, leaving the copy alone to respond to the
    // input.
    engine::GameObject& copy =
        engine.instantiate(*rig.player, {10, position().y, 0}, engine::Quat::identity());
    rig.player->setActive(false);
    seconds(1);
    const auto& clone = *copy.getComponent<FPSRigidBodyWalker>();
    ASSERT_TRUE(clone.grounded);
    for (auto field : {&FPSRigidBodyWalker::walkSpeed, &FPSRigidBodyWalker::sprintSpeed,
                       &FPSRigidBodyWalker::jumpSpeed, &FPSRigidBodyWalker::backwardSpeedPercentage,
                       &FPSRigidBodyWalker::sprintDelay})
        EXPECT_FLOAT_EQ(clone.*field, original.*field);

    // Feet height of the copy: the body's position is the capsule's centre, so half the current
    // height is taken off.
    const auto cloneFeet = [&] {
        return copy.transform().position().y - clone.capsuleHalfHeight();
    };
    const float rest = cloneFeet();
    input.press("Jump");
    float top = rest;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        top = std::max(top, cloneFeet());
    }
    // Scaling twice would give 4 x (2 / 2.24)² = 3.19 and a rise of 1.59 m, which lies outside the
    // tolerance.
    EXPECT_NEAR(top - rest, 1.786f, 0.12f) << "the clone scales the jump once, as the original";
    // Backwards at the walking speed: the percentage counts as 1, its most.
    hold(0, -1);
    seconds(2);
    const float z = copy.transform().position().z;
    seconds(1);
    EXPECT_NEAR(copy.transform().position().z - z, -4, 0.15f);
}

TEST_F(WalkerTest, JumpingAgainWithinTheSpacingAfterALandingIsRefused) {
    load();
    seconds(1);
    input.press("Jump");
    frames(2);
    ASSERT_TRUE(walker().jumping);
    // The frame limit turns a jump that never ends into a failed assertion instead of an endless
    // loop.
    int guard = 0;
    while (walker().jumping && ++guard < 120)
        frames(1);
    ASSERT_FALSE(walker().jumping);
    // Landed: a press at once is refused.
    input.press("Jump");
    frames(3);
    EXPECT_FALSE(walker().jumping);
    // The flag alone could miss a take-off, so the vertical speed is checked too.
    EXPECT_LT(std::abs(velocity().y), 0.5f);
    // Once the spacing has passed, a press jumps.
    seconds(0.4f);
    input.press("Jump");
    frames(2);
    EXPECT_TRUE(walker().jumping);
}

// The whole fall is charged once it exceeds fallDamageThreshold, not just the excess: 5 m is under
// 5.5 and costs nothing, while 6 m costs 6 x 2 = 12 hit points.
struct FallCase {
    float height;  ///< m, the ledge
    float damage;  ///< hit points
};

class WalkerFallTest : public WalkerTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(WalkerFallTest, FallsHurtOnlyBeyondTheThreshold) {
    const FallCase& c = GetParam();
    // A ledge whose edge lies 1 m ahead of the player.
    level = [h = c.height](engine::Scene& s) { floorBox(s, "Ledge", {0, h / 2, -4}, {6, h, 10}); };
    // The ledge's box is centred at z = -4 and 10 m long, so it ends at z = 1 and the player
    // starts on top of it.
    feet = {0, c.height, -0.5f};
    load();
    frames(2);
    walkMode();
    hold(0, 1);
    int guard = 0;
    // Walking on to z = 3 carries the player clear of the edge; the frame limit ends the loop if
    // the way is blocked.
    while (position().z < 3 && ++guard < 200)
        frames(1);
    hold(0, 0);
    seconds(1);
    ASSERT_TRUE(walker().grounded);
    EXPECT_NEAR(feetY(), 0, 0.05f);
    // At 2 hit points per metre, the tolerance of 0.25 allows the measured fall to be off by 0.125
    // m.
    EXPECT_NEAR(player().hitPoints, 100 - c.damage, 0.25f) << c.height << " m";
    EXPECT_TRUE(walker().landState) << "a fall over 2 m plays the landing effects";
}

INSTANTIATE_TEST_SUITE_P(Heights, WalkerFallTest,
                         ::testing::Values(FallCase{3, 0}, FallCase{5, 0}, FallCase{6, 12},
                                           FallCase{8, 16}));

TEST_F(WalkerTest, CalculateFallingDamageFollowsTheMultiplier) {
    load();
    frames(2);
    // Called directly, so the result depends only on the multiplier: 100 - 6 x 2 = 88.
    walker().CalculateFallingDamage(6);
    EXPECT_FLOAT_EQ(player().hitPoints, 88);
    walker().fallDamageMultiplier = 0;  // off
    walker().CalculateFallingDamage(6);
    EXPECT_FLOAT_EQ(player().hitPoints, 88);
}

TEST_F(WalkerTest, ProneRisesToACrouchAndJumpStandsUp) {
    load();
    seconds(1);
    input.press("Prone");
    seconds(1);
    EXPECT_TRUE(walker().prone);
    // Position is the capsule's centre, so it rests at half the stance's height: 0.45 m prone,
    // 0.625 m crouched and 1 m standing.
    EXPECT_NEAR(position().y, walker().proneCapsuleHeight / 2, 0.05f);
    EXPECT_LT(walker().midPos, 0);
    input.press("Prone");
    seconds(1);
    EXPECT_FALSE(walker().prone);
    EXPECT_TRUE(walker().crouched);
    EXPECT_NEAR(position().y, walker().crouchingCapsuleHeight / 2, 0.05f);
    input.press("Jump");
    seconds(1);
    EXPECT_FALSE(walker().crouched);
    EXPECT_FALSE(walker().jumping) << "the press stood the player up instead of jumping";
    EXPECT_NEAR(position().y, 1, 0.05f);
    EXPECT_NEAR(walker().midPos, walker().standingCamHeight, 0.01f);
}

// The 1.1 m gap lies between the prone capsule, 0.9 m, and the crouching one, 1.25 m, so only
// lying down fits.
TEST_F(WalkerTest, UnderALowCeilingThePlayerCannotRiseFromProne) {
    // A slab whose underside is 1.1 m above the floor, 2 m ahead.
    level = [](engine::Scene& s) { floorBox(s, "Ceiling", {0, 1.35f, 5}, {4, 0.5f, 6}); };
    load();
    frames(2);
    input.press("Prone");
    seconds(1);
    ASSERT_TRUE(walker().prone);
    hold(0, 1);
    // At 4 x 0.45 = 1.8 m/s this covers about 4.5 m. The slab spans z = 2 to 8, and the bounds
    // below keep the player at least a metre inside its ends.
    seconds(2.5f);  // crawling at 45 % of the walk
    hold(0, 0);
    seconds(0.5f);
    ASSERT_GT(position().z, 3);
    ASSERT_LT(position().z, 7);
    input.press("Prone");
    seconds(1);
    EXPECT_TRUE(walker().prone) << "no room to crouch";
    input.press("Jump");
    seconds(1);
    EXPECT_TRUE(walker().prone) << "no room to stand";
    EXPECT_FALSE(walker().hasHeadroom(walker().crouchingCapsuleHeight));
    EXPECT_TRUE(walker().hasHeadroom(walker().proneCapsuleHeight));
}

TEST_F(WalkerTest, CrawlingStopsWhileLookingSteeplyUpOrDown) {
    load();
    frames(2);
    input.press("Prone");
    seconds(1);
    // A pitch of 40 degrees is beyond kProneLookLimit, 25.
    look().rotationY = 40;
    hold(0, 1);
    seconds(1);
    EXPECT_EQ(walker().inputY, 0);
    EXPECT_LT(std::abs(position().z), 0.1f);
}

TEST_F(WalkerTest, StairsAreClimbed) {
    // Ten steps, each 0.17 m high and 0.3 m deep, run from z = 2 to 5 and meet a landing at the
    // same 1.7 m that reaches z = 9.
    level = [](engine::Scene& s) {
        for (int i = 0; i < 10; ++i) {
            const float top = 0.17f * float(i + 1);
            floorBox(s, "Stair", {0, top / 2, 2 + 0.3f * (float(i) + 0.5f)}, {3, top, 0.3f});
        }
        floorBox(s, "Landing", {0, 0.85f, 7}, {3, 1.7f, 4});
    };
    load();
    frames(2);
    walkMode();
    hold(0, 1);
    // Walking unhindered covers under 8 m in this time, so the player can pass the last step at z
    // = 5 without running off the landing.
    seconds(2);
    hold(0, 0);
    seconds(0.5f);
    EXPECT_GT(position().z, 5.5f) << "on the landing";
    EXPECT_LT(position().z, 8.5f);
    EXPECT_NEAR(feetY(), 1.7f, 0.03f);
}

TEST_F(WalkerTest, AWallTallerThanAStepStopsThePlayer) {
    // The wall is 1 m high, above maxStepHeight of 0.8 m, and its near face stands at z = 2.5.
    level = [](engine::Scene& s) { floorBox(s, "Wall", {0, 0.5f, 3}, {6, 1, 1}); };
    load();
    frames(2);
    walkMode();
    hold(0, 1);
    seconds(2);
    EXPECT_NEAR(feetY(), 0, 0.05f);
    EXPECT_LT(position().z, 2.5f - 0.39f + 0.05f);
}

TEST_F(WalkerTest, GroundTagsReachTheFootsteps) {
    level = [](engine::Scene& s) {
        // The plate's top is 5 mm up, below kMinStep, so it changes the ground's tag without
        // acting as a step.
        floorBox(s, "Plate", {0, 0.0025f, 0}, {4, 0.005f, 4}, "Metal");
    };
    load();
    frames(4);
    auto* steps = rig.player->getComponent<Footsteps>();
    ASSERT_NE(steps, nullptr);
    EXPECT_EQ(steps->materialType, "Metal");
    // Compares the clip pointers: the walker must take the landing sound from the same surface as
    // the footsteps.
    EXPECT_EQ(walker().landfx, steps->metalLand);
}

}  // namespace
}  // namespace game
