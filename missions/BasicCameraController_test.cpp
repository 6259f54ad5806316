// The orbit camera: drags turn it only once the briefing is over ("Mouse Y" negated) and
// advance the tutorial a step a frame; the zoom stays within its bounds and 0.
#include "missions/BasicCameraController.h"

#include <gtest/gtest.h>

#include "content/testing/GameTest.h"
#include "engine/core/Scene.h"
#include "missions/TempGameManager.h"
#include "missions/TutorialHandling.h"

namespace game {
namespace {

// Drives the camera with made-up axis values in a small scene of a car, a tutorial and the camera.
// The test bodies change the drag and zoom fields, which a per-frame hook copies into the input,
// and then run frames and read the camera or the tutorial back. The scene has to be built first,
// since that sets the pointers the tests use.
class OrbitCameraTest : public content::testing::GameTest {
protected:
    BasicCameraController* cam = nullptr;
    engine::GameObject* car = nullptr;
    TutorialHandling* tutorial = nullptr;
    float dragX = 0, dragY = 0, zoom = 0;

    void build(float minZoom = 6, float maxZoom = 30) {
        // The hook captures this and reads the fields each time it runs, so a test can change them
        // after the build.
        input.each = [this](engine::Input& in) {
            in.setAxis(BasicCameraController::kDragX, dragX);
            in.setAxis(BasicCameraController::kDragY, dragY);
            in.setAxis(engine::CameraEngineInput::kDefaultZoomAxis, zoom);
        };
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            car = &s.create("PlayerCar");
            tutorial = &s.create("Tutorial").addComponent<TutorialHandling>();
            engine::GameObject& g = s.create("JeepLevelBasicCamera");
            // The camera takes its starting pitch from its object, so the tests count from 20
            // degrees.
            g.transform().setRotation(engine::Quat::euler(20, 0, 0));
            cam = &g.addComponent<BasicCameraController>();
            cam->Target.Target = car;
            cam->DesiredDistance = 12;
            cam->MinZoomDistance = minZoom;
            cam->MaxZoomDistance = maxZoom;
        }));
        // Runs the camera's start before a test changes any axis.
        frames(1);
    }
};

// The tutorial waits for a drag here, so its unchanged flag shows that the drag was ignored and
// not merely unneeded.
TEST_F(OrbitCameraTest, DragsBeforeTheBriefingsEndNeitherTurnNorTeach) {
    build();
    tutorial->DragTheFinger = true;
    dragX = 5;
    dragY = 3;
    frames(3);
    EXPECT_NEAR(cam->Rotation.Yaw(), 0, 1e-3f);
    EXPECT_NEAR(cam->Rotation.Pitch(), 20, 1e-3f);
    EXPECT_TRUE(tutorial->DragTheFinger);
}

TEST_F(OrbitCameraTest, TurnsByMouseXAndTheNegatedMouseY) {
    build();
    TempGameManager::CutsceneOver = true;
    dragX = 5;
    dragY = 3;
    frames(1);
    EXPECT_NEAR(cam->Rotation.Yaw(), 5, 1e-3f);
    // A drag of 3 is negated and lowers the pitch: 20 - 3 = 17.
    EXPECT_NEAR(cam->Rotation.Pitch(), 17, 1e-3f);
    // It stays on its orbit: DesiredDistance back from the car along its view.
    const engine::Vec3 p = cam->transform().position();
    EXPECT_NEAR((p - car->transform().position()).length(), 12, 1e-3f);
    // Looking ahead and down at the car puts the camera behind and above it.
    EXPECT_LT(p.z, 0);
    EXPECT_GT(p.y, 0);
}

TEST_F(OrbitCameraTest, TheTutorialAdvancesOneDragStepAFrame) {
    build();
    TempGameManager::CutsceneOver = true;
    tutorial->DragTheFinger = true;
    dragY = 1;  // either axis counts
    frames(1);
    EXPECT_FALSE(tutorial->DragTheFinger);
    EXPECT_TRUE(tutorial->MoveTheJoystickAndDragTheFinger);
    EXPECT_FALSE(tutorial->ShootTheTarget);
    // The drag is still held, and that is enough for the second step.
    frames(1);
    EXPECT_FALSE(tutorial->MoveTheJoystickAndDragTheFinger);
    EXPECT_TRUE(tutorial->ShootTheTarget);
}

TEST_F(OrbitCameraTest, ZoomStaysWithinItsBoundsAndZero) {
    struct Case {
        float minZoom, axis, want;
    };
    // From 12 m, 50 m of travel would end at 62 or -38, so the bounds decide: 30, then 6. In the
    // last row the minimum of -5 lies below zero, and 0 takes over.
    for (const Case& c : {Case{6, 1, 30}, {6, -1, 6}, {-5, -1, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.minZoom << " " << c.axis);
        build(c.minZoom);
        zoom = c.axis;
        seconds(5);  // 10 m a second for 5 s: past either bound
        EXPECT_FLOAT_EQ(cam->DesiredDistance, c.want);
        // The next build runs a frame, which must not zoom with the old axis value.
        zoom = 0;
    }
}

// The drag on the other axis is 0, so any turn could come only from the NaN.
TEST_F(OrbitCameraTest, ANaNDragIsNoDrag) {
    build();
    TempGameManager::CutsceneOver = true;
    dragX = std::numeric_limits<float>::quiet_NaN();
    frames(1);
    EXPECT_NEAR(cam->Rotation.Yaw(), 0, 1e-3f);
}

}  // namespace
}  // namespace game
