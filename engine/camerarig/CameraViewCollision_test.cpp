// The view collision and the zoom: the ray back from the target stops a margin short of what
// blocks it, looks through the target's own colliders, and a blocked view pulls the camera in
// at once while a clear one lets it ease out.
#include "engine/camerarig/CameraViewCollision.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/camerarig/CameraController.h"
#include "engine/camerarig/CameraZoom.h"
#include "engine/physics/PhysicsTestWorld.h"

namespace engine {
namespace {

class RigController : public Behaviour<RigController, CameraController> {
public:
    CameraViewCollision view;
    CameraZoom zoom;
    void AddCameraComponents() override {
        AddCameraComponent(view);
        AddCameraComponent(zoom);
    }
};

class CameraRigTest : public PhysicsTestWorld {
protected:
    RigController* rig = nullptr;
    GameObject* target = nullptr;

    CameraRigTest() {
        // The camera looks along +Z at the target at the origin: the view runs back along -Z.
        rig = &object("Camera", {0, 0, -10}).addComponent<RigController>();
        target = &object("Target", {0, 0, 0});
        box("Wall", {0, 0, -5});  // its near face 4.5 m behind the target
        GameObject& rear = object("Rear", {0, 0, -2}, target);
        rear.addComponent<BoxCollider>();
        step();
    }
};

TEST_F(CameraRigTest, TheViewStopsShortOfWhatBlocksItButNotOfTheTarget) {
    const CameraViewCollision& v = rig->view;
    EXPECT_NEAR(v.CalculateMaximumDistanceFromTarget({}, 20, target), 4.5f - v.Margin, 1e-3f);
    EXPECT_NEAR(v.CalculateMaximumDistanceFromTarget({}, 20, nullptr), 1.5f - v.Margin, 1e-3f)
        << "without the target to skip, its own rear blocks";
    EXPECT_FLOAT_EQ(v.CalculateMaximumDistanceFromTarget({}, 3, target), 3) << "clear within 3 m";
    EXPECT_FLOAT_EQ(v.CalculateMaximumDistanceFromTarget({}, -1, target), 0);
}

TEST_F(CameraRigTest, ABlockedViewPullsInAtOnceAndAClearOneEasesOut) {
    const CameraZoom& z = rig->zoom;
    EXPECT_FLOAT_EQ(z.CalculateDistance(10, 4, 12), 4);
    EXPECT_FLOAT_EQ(z.CalculateDistance(std::numeric_limits<float>::quiet_NaN(), 20, 12), 12);
    EXPECT_FLOAT_EQ(z.CalculateDistance(5, 20, 12), 5 + z.ZoomSpeed * kStep);  // one frame
    EXPECT_FLOAT_EQ(z.CalculateDistance(11.99f, 20, 12), 12) << "never past the wanted distance";
}

}  // namespace
}  // namespace engine
