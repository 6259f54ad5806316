// A car's drive component on the engine's wheel colliders. Each physics step it writes the
// car's speed and turns throttle, steering and brake into wheel torques: those of its AI driver
// (AIVScript) when it has one, else the move stick's, as the player's car controller that the
// enemies' guns and soldiers detect.
#pragma once

#include "enemies/AIVehicle.h"
#include "engine/core/Behaviour.h"

namespace engine {
class Rigidbody;
class WheelCollider;
}  // namespace engine

namespace game {

class VehicleControl : public engine::Behaviour<VehicleControl> {
public:
    static constexpr const char* kSteerAxis = "Joystick Move X";
    static constexpr const char* kThrottleAxis = "Joystick Move Y";
    static constexpr float kMsToKmh = 3.6f;
    static constexpr float kStillSpeed = 1;  ///< km/h below which the stick back reverses

    engine::Ref<AIVehicle> AIVScript;  ///< the AI driver; none on the player's car
    float vehicleSpeed = 0;            ///< km/h, written each physics step
    engine::Ref<engine::WheelCollider> wheelFL, wheelFR, wheelRL, wheelRR;
    float maxMotorTorque = 400;   ///< N·m on each front wheel at full throttle
    float maxBrakeTorque = 1500;  ///< N·m on each wheel braking
    float maxSteerAngle = 30;     ///< degrees at full steering
    float topSpeed = 60;          ///< km/h; no drive torque forward at or above it

    static void reflect(engine::Reflector<VehicleControl>& r);
    void start() override;
    void fixedUpdate() override;

    /// The torques and steering of one step from throttle (-1..1, negative reverses), steering
    /// (-1..1) and brake.
    struct Drive {
        float motor = 0, brake = 0, steer = 0;
    };
    Drive drive(float throttle, float steer, bool brake) const;

private:
    void apply(const Drive& d);
    float forwardSpeed() const;  ///< km/h along the car's +Z
};

}  // namespace game
