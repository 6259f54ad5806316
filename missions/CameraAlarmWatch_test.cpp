// The watched camera raises its alarm only when armed (by hand or by its sweep's pass) and the
// cone sees the player; a wrecked camera stays silent. The sweep turns the view and keeps
// its tilt.
#include "missions/CameraAlarmWatch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/devices/SecurityCamera.h"
#include "engine/audio/AudioSource.h"
#include "missions/DevicesTestWorld.h"
#include "missions/FieldOfView.h"
#include "missions/SurvalanceCamera.h"

namespace game {
namespace {

// With the camera at z 0 looking along +Z, a playerZ of 8 is ahead of it and -8 is behind.
constexpr engine::Vec3 kCameraAt{0, 1.5f, 0};  ///< faces +Z

struct WatchCase {
    const char* name;
    float playerZ;
    bool armByHand, sweeps, wrecked;
    bool alarm;
};

class CameraAlarmWatchTest : public testing::DevicesTest,
                             public ::testing::WithParamInterface<WatchCase> {
protected:
    SurvalanceCamera* cam = nullptr;

    // Set feet before calling this, because the rig is placed from it while the scene loads. The
    // builder is kept under the scene's name, so it copies sweeps rather than refer to a parameter
    // that ends with this call; cam is filled in once the scene is built.
    void build(bool sweeps) {
        loadWith([&, sweeps](engine::Scene& s) {
            engine::GameObject& cams = s.create("Cameras");
            content::devices::SecurityCameraSetup setup;
            setup.watch = true;
            if (sweeps) setup.sweepArc = 60;
            cam = &content::devices::securityCamera(s, cams, "SecurityCam", kCameraAt, 0, setup);
        });
    }
};

TEST_P(CameraAlarmWatchTest, RaisesTheAlarmWhenArmedAndSeeing) {
    const WatchCase& c = GetParam();
    feet = {0, 0, c.playerZ};
    build(c.sweeps);
    // Arming and wrecking wait until after build, as cam is null before it.
    if (c.armByHand) cam->EnableAlarm();
    if (c.wrecked) cam->DestroyModel();
    seconds(3 * FieldOfView::kPeriod);
    // Light, latch and sound have to agree, so a silent case also proves that no part of the alarm
    // went off.
    EXPECT_EQ(cam->lightRed(), c.alarm);
    EXPECT_EQ(cam->getComponent<CameraAlarmWatch>()->raised(), c.alarm);
    EXPECT_EQ(cam->AlarmSound->isPlaying(), c.alarm);
}

// The first row is the plain alarm. The others change one condition of it: not armed, player
// behind, player 40 away, armed by the sweep instead of by hand, or wrecked before the wait.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraAlarmWatchTest,
    ::testing::Values(WatchCase{"ArmedAndSeen", 8, true, false, false, true},
                      WatchCase{"UnarmedAndSeen", 8, false, false, false, false},
                      WatchCase{"ArmedButBehind", -8, true, false, false, false},
                      WatchCase{"ArmedButOutOfReach", 40, true, false, false, false},
                      WatchCase{"ArmedBySweep", 8, false, true, false, true},
                      WatchCase{"WreckedFirst", 8, true, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraAlarmWatchTest, TheSweepTurnsTheViewAndKeepsItsTilt) {
    feet = {0, 0, -40};
    build(true);
    // Both start outside the range of yaw, so the first sample replaces them.
    float least = 1e9f, most = -1e9f;
    for (int i = 0; i < 16; ++i) {
        seconds(0.5f);
        engine::Vec3 e = cam->transform().rotation().eulerAngles();
        // Folds a yaw above 180 to its negative, so 330 becomes -30. Without this a swing to the
        // negative side would read as a large positive angle and least would not drop below zero.
        const float yaw = e.y > 180 ? e.y - 360 : e.y;
        least = std::min(least, yaw);
        most = std::max(most, yaw);
        EXPECT_NEAR(e.x, 15, 0.5f);
    }
    // The 16 samples, half a second apart, must pass 20 degrees on both sides; the 60 degree arc
    // leaves slack for samples that miss its ends.
    EXPECT_LT(least, -20);
    EXPECT_GT(most, 20);
}

}  // namespace
}  // namespace game
