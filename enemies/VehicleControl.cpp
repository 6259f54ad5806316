/*
 * Drives a car from either an AI driver or the stick through the same path: fixedUpdate measures
 * the speed, drive turns the inputs into a Drive and apply writes it to the wheels. The speed has
 * to be stored first, because drive reads it for the top speed limit.
 */
#include "enemies/VehicleControl.h"

#include <cmath>

#include "enemies/DesignerValue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace game {

namespace mathf = engine::mathf;

void VehicleControl::reflect(engine::Reflector<VehicleControl>& r) {
    r.field("vehicleSpeed", &VehicleControl::vehicleSpeed);
}

void VehicleControl::start() {
    zeroIfNaN(*this, {{"maxMotorTorque", &maxMotorTorque},
                      {"maxBrakeTorque", &maxBrakeTorque},
                      {"maxSteerAngle", &maxSteerAngle},
                      {"topSpeed", &topSpeed}});
}

VehicleControl::Drive VehicleControl::drive(float throttle, float steer, bool brake) const {
    // NaN inputs count as 0: a torque that is not a number would poison the body.
    if (std::isnan(throttle)) throttle = 0;
    if (std::isnan(steer)) steer = 0;
    Drive d;
    d.steer = mathf::clamp(steer, -1.f, 1.f) * maxSteerAngle;
    // The brake overrides the throttle, while the steering set above is kept.
    if (brake) {
        d.brake = maxBrakeTorque;
        return d;
    }
    const float t = mathf::clamp(throttle, -1.f, 1.f);
    // Only forward torque is cut; at 60 km/h a throttle of -0.5 still gives -200.
    if (t > 0 && vehicleSpeed >= topSpeed) return d;
    d.motor = t * maxMotorTorque;
    return d;
}

float VehicleControl::forwardSpeed() const {
    const auto* body = gameObject().getComponent<engine::Rigidbody>();
    if (!body) return 0;
    // Signed, so rolling backwards is negative: 10 m/s ahead gives 36.
    return engine::Vec3::dot(body->velocity(), transform().forward()) * kMsToKmh;
}

void VehicleControl::fixedUpdate() {
    const float forward = forwardSpeed();
    vehicleSpeed = std::fabs(forward);
    if (AIVehicle* ai = AIVScript.get()) {
        ai->vehicleSpeed = vehicleSpeed;
        apply(drive(ai->AIAccel, ai->AISteer, ai->AIBrake));
        return;
    }
    // The player's car: the stick forward drives, back brakes while rolling forward and
    // reverses once nearly still.
    const engine::Input& in = input();
    const float y = in.axis(kThrottleAxis);
    // The sign of the speed matters here, which is why vehicleSpeed, an absolute value, is not
    // used.
    const bool brake = y < 0 && forward > kStillSpeed;
    apply(drive(brake ? 0 : y, in.axis(kSteerAxis), brake));
}

void VehicleControl::apply(const Drive& d) {
    // The front pair drives and steers, all four brake, and unset wheels are skipped. Zeros are
    // written too, which releases the previous step's torques.
    for (engine::WheelCollider* w : {wheelFL.get(), wheelFR.get()})
        if (w) {
            w->motorTorque = d.motor;
            w->steerAngle = d.steer;
        }
    for (engine::WheelCollider* w : {wheelFL.get(), wheelFR.get(), wheelRL.get(), wheelRR.get()})
        if (w) w->brakeTorque = d.brake;
}

}  // namespace game
