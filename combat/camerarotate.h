// The alternative body's camera pitch: tilts it about its left axis by the look axis
// "Mouse Y", with an aiming sensitivity while "Aim" is held, an idle sway, and a recoil kick
// ("dorecoil") taken back over time.
#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Quat.h"

namespace game {

class camerarotate : public engine::Behaviour<camerarotate> {
public:
    static constexpr std::string_view kLookAxis = "Mouse Y", kAim = "Aim";
    static constexpr float kTurnRate = 25;     ///< share of the way to the target per second
    static constexpr float kRecoilRate = 20;   ///< degrees per unit of kick per second
    static constexpr float kIdleSway = 0.01f;  ///< degrees of sway when not aiming

    float sensitivityY = 6;
    float minimumY = -70, maximumY = 70;  ///< degrees
    float rotationY = 0;                  ///< degrees accumulated, up positive
    float aimSens = 2, normalSens = 6;
    float offsetY = 0;       ///< degrees of kick added per frame (set by the kit's weapons)
    float totalOffsetY = 0;  ///< degrees of kick still to take back
    float resetSpeed = 1;    ///< degrees per second of kick taken back
    float resetDelay = 0;    ///< s before the take-back starts
    float maxKickback = 0;   ///< degrees: limit of the kick total
    float smoothFactor = 2;
    engine::Quat tRotation, originalRotation;
    float idleSway = kIdleSway;

    static void reflect(engine::Reflector<camerarotate>& r);

    void start() override;
    void update() override;

    /// Kicks the camera up by `amount` × frame time × 20 degrees.
    void dorecoil(float amount);
    /// Wraps once by 360 beyond ±360, then clamps to [min, max].
    static float ClampAngle(float angle, float min, float max);
};

}  // namespace game
