// The car mission's orbit camera: follows its target at a distance, zooms on the camera zoom
// input, and once the briefing is over turns with the touch drag ("Mouse X", "Mouse Y"),
// whose first drags advance the tutorial. No initial rotation: it starts as its object stands.
#pragma once

#include "engine/camerarig/CameraController.h"
#include "engine/camerarig/CameraCursor.h"
#include "engine/camerarig/CameraEngineInput.h"
#include "engine/camerarig/CameraHeadbob.h"
#include "engine/camerarig/CameraInput.h"
#include "engine/camerarig/CameraRotation.h"
#include "engine/camerarig/CameraScreenShake.h"
#include "engine/camerarig/CameraTarget.h"
#include "engine/camerarig/CameraViewCollision.h"
#include "engine/camerarig/CameraZoom.h"

namespace game {

class BasicCameraController
    : public engine::Behaviour<BasicCameraController, engine::CameraController> {
public:
    static constexpr const char* kDragX = "Mouse X";
    static constexpr const char* kDragY = "Mouse Y";

    float DesiredDistance = 20;           ///< m the camera moves towards
    float MinZoomDistance = 0;            ///< m, the closest zooming in reaches
    float MaxZoomDistance = 50;           ///< m, the farthest zooming out reaches
    float InitialHorizontalRotation = 0;  ///< not read
    float InitialVerticalRotation = 35;   ///< not read
    engine::CameraTarget Target;
    engine::CameraRotation Rotation;
    engine::CameraZoom Zoom;
    engine::CameraViewCollision ViewCollision;
    engine::CameraInput Input;
    engine::CameraEngineInput EasyZandtInput;
    engine::CameraCursor Cursor;
    engine::CameraHeadbob Headbob;
    engine::CameraScreenShake ScreenShake;
    bool OnlyOnce = true;  ///< not read

    static void reflect(engine::Reflector<BasicCameraController>& r);

    void AddCameraComponents() override;
    void start() override;
    void update() override;
    void UpdateCamera() override;

    float previousDistance() const { return _previousDistance; }

private:
    /// Advances the tutorial's drag steps, one a frame at most.
    void tutorialDrag(bool dragged);
    float _previousDistance = 0;
    float x = 0, y = 0;
};

}  // namespace game
