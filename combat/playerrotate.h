// The alternative body's yaw: turns it about the up axis by the look axis "Mouse X", with an
// aiming sensitivity while "Aim" is held, a sideways weapon kick taken back over time, and
// the ladder's facing while the body climbs.
#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Quat.h"
#include "engine/core/math/Vec.h"

namespace game {

class playerrotate : public engine::Behaviour<playerrotate> {
public:
    static constexpr std::string_view kLookAxis = "Mouse X", kAim = "Aim";
    static constexpr float kTurnRate = 25;  ///< share of the way to the target per second

    float sensitivityX = 6;
    float minimumX = -360, maximumX = 360;  ///< degrees
    float rotationX = 0;                    ///< degrees accumulated
    float aimSens = 2, normalSens = 6;
    float offsetX = 0;       ///< degrees of kick added per frame (set by the kit's weapons)
    float totalOffsetX = 0;  ///< degrees of kick still to take back, either sign
    float resetSpeed = 1;    ///< degrees per second of kick taken back
    float resetDelay = 0;    ///< s before the take-back starts
    float maxKickback = 0;   ///< degrees: limit of the kick total
    float smoothFactor = 2;
    engine::Quat tRotation, originalRotation;
    bool climbing = false;
    engine::Vec3 ladderforward;
    engine::Quat ladderrotation;

    static void reflect(engine::Reflector<playerrotate>& r);

    void start() override;
    void update() override;

    /// Wraps once by 360 beyond ±360, then clamps to [min, max].
    static float ClampAngle(float angle, float min, float max);
};

}  // namespace game
