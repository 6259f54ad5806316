// One pluggable part of a camera controller (target, rotation, zoom, ...): plain designer data
// and the few calls the controller's update makes; the controller initialises each once.
#pragma once

namespace engine {

class CameraController;

class CameraComponent {
public:
    virtual ~CameraComponent() = default;
    virtual void Initialize(CameraController& controller) { controller_ = &controller; }

protected:
    CameraController* controller_ = nullptr;
};

}  // namespace engine
