/*
 * Computes a single Euler angle from a normalized copy of the quaternion, using only the rotation
 * matrix entries that angle needs, then wraps it into [0, 360).
 */
#include "engine/core/math/EulerParts.h"

#include <cmath>

namespace engine {

namespace {

// Quat::eulerAngles' own constants and steps, those of one angle alone.
constexpr double kPi = 3.14159265358979323846;
constexpr double kRad2Deg = 180.0 / kPi;
constexpr double kGimbalCos = 1e-5;

float wrap360(double degrees) {
    double a = std::fmod(degrees, 360.0);
    if (a < 0) a += 360.0;
    // A tiny negative angle such as -1e-9 becomes just under 360 in double and rounds to 360.0f
    // here, hence the check after the cast.
    auto f = static_cast<float>(a);
    return f >= 360.0f ? 0.0f : f;
}

}  // namespace

float eulerPitch(const Quat& quat) {
    const Quat q = quat.normalized();
    const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    const double r10 = 2 * (qx * qy + qw * qz);
    const double r11 = 1 - 2 * (qx * qx + qz * qz);
    const double r12 = 2 * (qy * qz - qw * qx);
    return wrap360(std::atan2(-r12, std::hypot(r10, r11)) * kRad2Deg);
}

float eulerRoll(const Quat& quat) {
    const Quat q = quat.normalized();
    const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    const double r10 = 2 * (qx * qy + qw * qz);
    const double r11 = 1 - 2 * (qx * qx + qz * qz);
    const double cosX = std::hypot(r10, r11);
    // Near pitch +-90 both r10 and r11 approach zero, so their atan2 would be rounding noise.
    return wrap360((cosX > kGimbalCos ? std::atan2(r10, r11) : 0.0) * kRad2Deg);
}

}  // namespace engine
