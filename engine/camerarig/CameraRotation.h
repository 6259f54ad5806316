// The camera's orientation as a yaw and a pitch (degrees): turned by input, optionally turning
// by itself or easing back behind the target, with events fired once the camera has turned
// through a set number of degrees.
#pragma once

#include <functional>
#include <vector>

#include "engine/camerarig/CameraComponent.h"

namespace engine {

class CameraRotation : public CameraComponent {
public:
    float HorizontalSpeed = 1;            ///< degrees of yaw per unit of input
    float VerticalSpeed = 1;              ///< degrees of pitch per unit of input
    float MinPitch = -20, MaxPitch = 80;  ///< degrees; down is positive
    bool AutoRotate = false;
    float AutoRotateSpeed = 10;   ///< degrees a second
    bool SmartFollow = false;     ///< ease behind the target's heading after a while untouched
    float SmartFollowDelay = 2;   ///< s without input before it eases
    float SmartFollowSpeed = 90;  ///< degrees a second at most

    /// Fires `action` once the total horizontal turn reaches `degrees` (either way).
    struct DegreeEvent {
        float degrees = 360;
        std::function<void()> action;
        bool fired = false;
    };
    std::vector<DegreeEvent> RotationEvents;

    void Initialize(CameraController& controller) override;
    void UpdateAutoRotate();
    void UpdateSmartFollow();
    void RotateHorizontally(float amount);
    void RotateVertically(float amount);
    void CheckRotationDegreesEvents();

    float Yaw() const { return yaw_; }
    float Pitch() const { return pitch_; }
    float TurnedDegrees() const { return turned_; }

private:
    void apply();
    float yaw_ = 0, pitch_ = 0, turned_ = 0, untouched_ = 0;
};

}  // namespace engine
