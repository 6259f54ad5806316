// The first-person look on the main camera's parent: turns the view by the look input of
// InputControl within the pitch limits, folds in weapon recoil, and smooths the rotation
// (skipped just after a teleport).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Quat.h"

namespace game {

class FPSPlayer;
class InputControl;

class SmoothMouseLook : public engine::Behaviour<SmoothMouseLook> {
public:
    static constexpr float kTeleportSnap = 0.1f;  ///< s after a teleport without smoothing
    static constexpr float kSmoothRate = 60;      ///< smoothing is tuned for 60 frames a second

    engine::Ref<InputControl> InputComponent;
    engine::Ref<engine::GameObject> playerObj;
    engine::Ref<FPSPlayer> FPSPlayerComponent;

    float sensitivity = 4;                  ///< degrees per unit of look input
    float sensitivityAmt = 4;               ///< in force; the sights lower it while aiming
    float minimumX = -360, maximumX = 360;  ///< yaw limits, degrees
    float minimumY = -85, maximumY = 85;    ///< pitch limits, degrees
    float rotationX = 0, rotationY = 0;     ///< accumulated yaw and pitch
    float recoilX = 0, recoilY = 0;
    engine::Quat xQuaternion, yQuaternion, originalRotation;
    float inputY = 0;           ///< pitch including recoil
    float horizontalDelta = 0;  ///< yaw change of the last frame, degrees
    float smoothSpeed = 0.35f;
    float playerMovedTime = -16;  ///< s, the last teleport
    bool dzAiming = false, invertVerticalLook = false, thirdPerson = false, tpIdleCamRotate = false;

    static void reflect(engine::Reflector<SmoothMouseLook>& r);

    void start() override;
    void update() override;

    /// The angle's remainder by 360, clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);
};

}  // namespace game
