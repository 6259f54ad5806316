// The base of the rig's camera controllers: a virtual camera transform, taken from the
// controller's object when it wakes and applied to it after each update, and the list of
// camera components a concrete controller registers in AddCameraComponents.
#pragma once

#include <vector>

#include "engine/camerarig/CameraComponent.h"
#include "engine/camerarig/CameraTransform.h"
#include "engine/core/Behaviour.h"

namespace engine {

class CameraController : public Behaviour<CameraController> {
public:
    /// The real camera's object; empty: the controller's own.
    Ref<GameObject> Camera;
    CameraTransform Transform;

    void awake() override;
    /// Registers the components, in the order they initialise.
    virtual void AddCameraComponents() {}
    virtual void UpdateCamera() {}
    /// Writes the virtual camera transform to the real camera.
    void ApplyCamera();

    void AddCameraComponent(CameraComponent& component) { components_.push_back(&component); }
    const std::vector<CameraComponent*>& CameraComponents() const { return components_; }
    float DeltaTime() const;

private:
    GameObject& cameraObject() const { return Camera ? *Camera : gameObject(); }
    // The registered parts live in the concrete controller; a clone's wake registers its own.
    std::vector<CameraComponent*> components_;
};

}  // namespace engine
