/*
 * Components initialise only after the virtual transform has been read from the camera object,
 * since CameraRotation takes its starting yaw and pitch from it.
 */
#include "engine/camerarig/CameraController.h"

#include "engine/core/Time.h"

namespace engine {

void CameraController::awake() {
    const engine::Transform& t = cameraObject().transform();
    Transform.Position = t.position();
    Transform.Rotation = t.rotation();
    // Waking again starts from an empty list, so no earlier registration is left in it.
    components_.clear();
    AddCameraComponents();
    for (CameraComponent* c : components_)
        c->Initialize(*this);
}

void CameraController::ApplyCamera() {
    cameraObject().transform().setPositionAndRotation(Transform.Position, Transform.Rotation);
}

float CameraController::DeltaTime() const {
    return time().deltaTime();
}

}  // namespace engine
