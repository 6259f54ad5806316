/*
 * Places the camera behind its target each frame, along its own view direction. Rotation is
 * settled first, then the target point with its offsets, then the wanted distance, and last the
 * position computed from all three. The distance reached is kept for the next frame, where the
 * zoom, the headbob and the collision test start from it.
 */
#include "missions/BasicCameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "missions/TempGameManager.h"
#include "missions/TutorialHandling.h"

namespace game {

namespace {
// A NaN compares unequal to 0, so it would count as a drag and spoil the rotation for good.
float axisOrZero(const engine::Input& in, const char* name) {
    const float v = in.axis(name);
    return std::isfinite(v) ? v : 0.0f;
}
}  // namespace

void BasicCameraController::reflect(engine::Reflector<BasicCameraController>& r) {
    r.field("DesiredDistance", &BasicCameraController::DesiredDistance)
        .field("MinZoomDistance", &BasicCameraController::MinZoomDistance)
        .field("MaxZoomDistance", &BasicCameraController::MaxZoomDistance);
}

void BasicCameraController::AddCameraComponents() {
    AddCameraComponent(Rotation);
    AddCameraComponent(Zoom);
    AddCameraComponent(Target);
    AddCameraComponent(ViewCollision);
    AddCameraComponent(Input);
    AddCameraComponent(EasyZandtInput);
    AddCameraComponent(Cursor);
    AddCameraComponent(Headbob);
    AddCameraComponent(ScreenShake);
}

void BasicCameraController::start() {
    // Without this the first update would zoom from a distance of 0.
    _previousDistance = DesiredDistance;
    UpdateCamera();
}

void BasicCameraController::update() {
    UpdateCamera();
    ApplyCamera();
}

void BasicCameraController::tutorialDrag(bool dragged) {
    TutorialHandling* t = TutorialHandling::Instance.get();
    if (!t || !dragged) return;
    if (t->DragTheFinger) {
        t->DragTheFinger = false;
        t->MoveTheJoystickAndDragTheFinger = true;
        t->OnlyOnceTrue();
    } else if (t->MoveTheJoystickAndDragTheFinger) {
        // The else matters: the first branch sets the flag tested here, and a single drag would
        // otherwise pass both steps in one frame.
        t->MoveTheJoystickAndDragTheFinger = false;
        t->ShootTheTarget = true;
        t->OnlyOnceTrue();
    }
}

void BasicCameraController::UpdateCamera() {
    // This frame's input is added, read and then cleared, so that a zoom is not applied again in
    // the next frame.
    EasyZandtInput.AppendInput(Input);
    const engine::CameraInputs inputs = Input.ProcessedInput();
    Input.ClearInput();

    Rotation.UpdateAutoRotate();
    Rotation.UpdateSmartFollow();
    if (TempGameManager::CutsceneOver) {
        const engine::Input& in = input();
        x = axisOrZero(in, kDragX);
        y = axisOrZero(in, kDragY);
        tutorialDrag(x != 0 || y != 0);
        y = -y;
        Rotation.RotateHorizontally(x);
        Rotation.RotateVertically(y);
    }
    Rotation.CheckRotationDegreesEvents();

    // The offsets must be in before GetTarget reads the point. They are cleared at the end of the
    // update, or they would pile up from frame to frame.
    Target.AddWorldSpaceOffset(Headbob.GetHeadbobModifier(_previousDistance));
    Target.AddWorldSpaceOffset(ScreenShake.GetShake());
    const engine::Vec3 target = Target.GetTarget();
    Cursor.SetCursorLock();

    if (inputs.ZoomIn) {
        // The amount is added, so zooming in needs a negative one: 6.2 with -0.5 gives 5.7, which
        // a minimum of 6 lifts to 6. The floor of 0 holds even when MinZoomDistance is negative.
        DesiredDistance = std::max(DesiredDistance + *inputs.ZoomIn, 0.0f);
        DesiredDistance = std::max(DesiredDistance, MinZoomDistance);
    }
    if (inputs.ZoomOut)
        DesiredDistance = std::min(DesiredDistance + *inputs.ZoomOut, MaxZoomDistance);

    // Tests as far as the larger of the two distances, which covers the whole stretch while the
    // camera is still moving between them.
    const float collision = ViewCollision.CalculateMaximumDistanceFromTarget(
        target, std::max(DesiredDistance, _previousDistance), Target.Target.get());
    const float distance = Zoom.CalculateDistance(_previousDistance, collision, DesiredDistance);

    Transform.Position = target - Transform.Forward() * distance;
    _previousDistance = (Transform.Position - target).length();
    Target.ClearAdditionalOffsets();
}

}  // namespace game
