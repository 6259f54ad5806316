// The weapon's pose: idle sway, kick-back, the teleport snap, the aim pose's refusals, the
// field of view and sensitivity while aiming, and the parent's pitch about the pivot.
#include "combat/Ironsights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "combat/SightsTestWorld.h"
#include "combat/SmoothMouseLook.h"
#include "engine/render/Camera.h"

namespace game {
namespace {

using testing::SightsTest;

// Drives the real component through simulated frames. Tests with several cases load the world
// again for each one, so no pose or flag carries over.
class IronsightsTest : public SightsTest {
protected:
    void loadAndSettle() {
        load();
        seconds(1.5f);  // past the first switch-in and the weapon's ready delay
    }
    /// Largest |idleX| over `s` seconds.
    float idleSwing(float s) {
        // The window has to cover a whole sideways sway of about 5.0 s to be sure of catching a
        // peak; the callers use 6 s.
        float most = 0;
        for (int i = 0; i < int(s / kFrame); ++i) {
            frames(1);
            most = std::max(most, std::abs(sights().idleX));
        }
        return most;
    }
};

TEST_F(IronsightsTest, StandingStillSwaysByTheWeaponsAmountsAndAimingNarrowsItAtOnce) {
    tune = [this] {
        firstWeapon().idleSwayAmt = 2;
        firstWeapon().zoomIdleSwayAmt = 3;
    };
    loadAndSettle();
    // The hip sway of 0.0012 times the weapon's 2 gives 0.0024.
    EXPECT_NEAR(idleSwing(6), 0.0024f, 0.0002f);
    player().zoomed = true;
    // One frame is enough because the amplitude is chosen afresh each frame, with no easing. The
    // tiny margin below allows for float rounding.
    frames(1);
    EXPECT_LE(std::abs(sights().idleX), 0.0015f + 1e-6f);
    // The aim sway of 0.0005 times 3 gives 0.0015.
    EXPECT_NEAR(idleSwing(6), 0.0015f, 0.0002f);
    hold(0, 1);
    seconds(0.5f);
    EXPECT_EQ(sights().idleX, 0);  // none while moving
}

TEST_F(IronsightsTest, AShotPushesTheWeaponBackByTheHipOrAimAmountAndItReturns) {
    struct Case {
        bool aiming;
        float amount;
    };
    // The amounts are negative because the kick moves the weapon towards the camera along z.
    for (const Case c : {Case{false, -0.025f}, Case{true, -0.0175f}}) {
        SCOPED_TRACE(c.aiming ? "aiming" : "hip");
        loadAndSettle();
        player().zoomed = c.aiming;
        seconds(1.5f);
        // The resting depth is read only after the aim or hip pose has settled, so that the later
        // differences show the kick alone.
        const float rest = gunLocal().z;
        // Stamping the shot time is enough to start the kick; no round has to be fired.
        weapon().shootStartTime = now();
        frames(1);
        EXPECT_FLOAT_EQ(sights().zPosRecNext, c.amount);
        float back = 0;
        for (int i = 0; i < 15; ++i) {
            frames(1);
            back = std::min(back, gunLocal().z - rest);
        }
        // Both values are negative, so "less than" means further back. At the hip the peak must
        // lie between -0.00375 and -0.02525, the second being the full amount plus one percent.
        EXPECT_LT(back, c.amount * 0.15f);  // pushed back, smoothed
        EXPECT_GT(back, c.amount * 1.01f);  // never past the amount
        seconds(1.5f);
        EXPECT_NEAR(gunLocal().z, rest, 0.001f);
    }
}

TEST_F(IronsightsTest, ATeleportSnapsTheWeaponToItsPoseUnlessThePlayerMoves) {
    for (bool moving : {false, true}) {
        SCOPED_TRACE(moving ? "moving" : "still");
        loadAndSettle();
        hold(0, moving ? 1.f : 0.f);
        seconds(0.5f);
        sights().newPos = {0.5f, 0.5f, 0.5f};  // far from where the pose wants the weapon
        // This stamp stands for a teleport that has just happened, within the kTeleportSnap
        // window.
        look().playerMovedTime = now();
        frames(1);
        // newPos is the smoothed position and nextPos its target. A snap closes the gap in one
        // frame, while smoothing covers only part of it.
        const engine::Vec3 off = sights().newPos - sights().nextPos;
        if (moving) {
            EXPECT_GT(off.length(), 0.1f);
        } else {
            EXPECT_LT(off.length(), 0.01f);
        }
    }
}

TEST_F(IronsightsTest, AimingNarrowsTheViewAndSlowsTheLookButABlockKeepsTheLook) {
    for (bool block : {false, true}) {
        SCOPED_TRACE(block ? "block" : "sights");
        loadAndSettle();
        weapon().zoomIsBlock = block;
        player().zoomed = true;
        seconds(1);
        // A block narrows the view just as sights do. The tolerance is there because the field of
        // view eases towards its target.
        EXPECT_NEAR(rig.mainCamera->getComponent<engine::Camera>()->fieldOfView, weapon().zoomFOV,
                    0.5f);
        // The sensitivity is assigned outright, not eased, so it can be compared closely.
        EXPECT_FLOAT_EQ(look().sensitivityAmt,
                        look().sensitivity * (block ? 1 : weapon().zoomSensitivity));
        EXPECT_TRUE(walker().zoomSpeed);
        // Letting go of the aim must restore the view, the sensitivity and the walker's flag,
        // which shows that hipPose undoes aimPose.
        player().zoomed = false;
        seconds(1);
        EXPECT_NEAR(rig.mainCamera->getComponent<engine::Camera>()->fieldOfView,
                    sights().defaultFov, 0.5f);
        EXPECT_FLOAT_EQ(look().sensitivityAmt, look().sensitivity);
        EXPECT_FALSE(walker().zoomSpeed);
    }
}

TEST_F(IronsightsTest, TheAimPoseWaitsOutReloadsAndABlocksShots) {
    struct Case {
        const char* name;
        bool block, shootFromBlock;
        bool reload;     ///< a whole-clip reload just ended with its last-round window
        bool aimAtOnce;  ///< the aim pose holds in the frames right after
    };
    const Case cases[] = {
        {"sights after a shot", false, false, false, true},
        {"block after a shot", true, false, false, false},
        {"block that shoots", true, true, false, true},
        {"after a reload", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadAndSettle();
        weapon().zoomIsBlock = c.block;
        weapon().shootFromBlock = c.shootFromBlock;
        // Half a second is longer than the three frames checked first and shorter than the 0.6 s
        // waited afterwards, so one check falls inside the interval and the other outside it.
        weapon().fireRate = 0.5f;
        player().zoomed = true;
        seconds(0.5f);
        // nextFov shows which pose ran: aimPose writes the zoom value over the default from
        // stancePose. If the aim did not hold at this point, the later checks would prove nothing.
        ASSERT_EQ(sights().nextFov, weapon().zoomFOV);
        if (c.reload) {
            sights().reloading = true;
            frames(2);
            EXPECT_EQ(sights().nextFov, sights().defaultFov);
            sights().reloading = false;
            // With the reloading flag already cleared, only this last-round window can still hold
            // the aim back.
            weapon().reloadLastStartTime = now();
            weapon().reloadLastTime = 0.5f;
        } else {
            weapon().shootStartTime = now();
        }
        frames(3);
        EXPECT_EQ(sights().nextFov == weapon().zoomFOV, c.aimAtOnce);
        seconds(0.6f);
        EXPECT_EQ(sights().nextFov, weapon().zoomFOV);
    }
}

TEST_F(IronsightsTest, ThePivotsAnimatedOffsetPitchesTheWeaponsParent) {
    loadAndSettle();
    weaponPivot().animOffsetTarg = {-2, 0, 0};
    seconds(1);
    float pitch = pitchObj->transform().localEulerAngles().x;
    // Euler angles may come back as 0 to 360, so 350 is read as -10 before the signed checks.
    if (pitch > 180) pitch -= 360;
    // The sights aim it at six times the offset; the pivot's return to neutral pulls against.
    EXPECT_LT(pitch, -3);
    // Six times the offset of -2 is -12, and the limit leaves half a degree to spare.
    EXPECT_GT(pitch, -12.5f);
}

}  // namespace
}  // namespace game
