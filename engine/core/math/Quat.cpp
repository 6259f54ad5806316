#include "engine/core/math/Quat.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/EulerParts.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg2Rad = kPi / 180.0;
constexpr double kRad2Deg = 180.0 / kPi;
constexpr float kMinDirection = 1e-5f;      ///< shorter direction vectors count as zero
constexpr float kSlerpLinearDot = 0.9995f;  ///< above this slerp falls back to normalised lerp
/// A unit vector whose cross product with +X is shorter than this (squared) lies along X.
constexpr float kMinPerpendicularSqr = 1e-6f;
/// |forward.y| above this makes world up useless as a look-rotation fallback (2.6 degrees).
constexpr float kNearVertical = 0.999f;
constexpr float kOppositeDot = -1.0f + 1e-6f;  ///< dot below this: directions are opposite
constexpr double kMinAxisLength = 1e-9;        ///< toAngleAxis: shorter vector parts are no turn
constexpr double kGimbalCos = 1e-5;  ///< cos(pitch) below this is gimbal lock (0.0006 deg)

// Rotation matrix with the given unit columns (right, up, forward) as a quaternion.
Quat fromBasis(const Vec3& r, const Vec3& u, const Vec3& f) {
    // m[row][col]: column 0 is r, column 1 is u, column 2 is f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

// Any unit vector at right angles to the unit vector `d`.
Vec3 anyPerpendicular(const Vec3& d) {
    Vec3 p = Vec3::cross(d, Vec3::right());
    if (p.sqrLength() < kMinPerpendicularSqr) p = Vec3::cross(d, Vec3::up());
    return p.normalized();
}

// Degrees wrapped into [0, 360).
float wrap360(double degrees) {
    double a = std::fmod(degrees, 360.0);
    if (a < 0) a += 360.0;
    auto f = static_cast<float>(a);
    return f >= 360.0f ? 0.0f : f;
}

}  // namespace

Vec3 Quat::eulerAngles() const {
    Quat q = normalized();
    double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    // Elements of the rotation matrix R = Ry * Rx * Rz that the decomposition needs.
    double r00 = 1 - 2 * (qy * qy + qz * qz);
    double r01 = 2 * (qx * qy - qw * qz);
    double r10 = 2 * (qx * qy + qw * qz);
    double r11 = 1 - 2 * (qx * qx + qz * qz);
    double r12 = 2 * (qy * qz - qw * qx);
    double r20 = 2 * (qx * qz - qw * qy);
    double r21 = 2 * (qy * qz + qw * qx);
    // Row 1 of R is (cos x sin z, cos x cos z, -sin x); atan2 keeps pitch accurate near 90.
    double cosX = std::hypot(r10, r11);
    double pitch = std::atan2(-r12, cosX);
    // At gimbal lock yaw and roll turn about the same axis: put it all in yaw.
    double roll = cosX > kGimbalCos ? std::atan2(r10, r11) : 0.0;
    // Yaw from the first column of R * Rz(roll)^-1 = Ry * Rx, which is (cos y, 0, -sin y):
    // well conditioned at any pitch and consistent with the roll chosen above.
    double cz = std::cos(roll), sz = std::sin(roll);
    double yaw = std::atan2(-(r20 * cz - r21 * sz), r00 * cz - r01 * sz);
    return {wrap360(pitch * kRad2Deg), wrap360(yaw * kRad2Deg), wrap360(roll * kRad2Deg)};
}

Quat Quat::euler(float x, float y, float z) {
    // Most turns are about one or two axes. A zero turn is the identity, and a product with it
    // is exact, so leaving it out gives the same rotation (bar the sign of a zero) without
    // its trigonometry.
    Quat q = identity();
    bool turned = false;
    auto turn = [&](float degrees, const Vec3& axis) {
        if (degrees == 0) return;
        const Quat t = angleAxis(degrees, axis);
        q = turned ? q * t : t;
        turned = true;
    };
    turn(y, Vec3::up());
    turn(x, Vec3::right());
    turn(z, Vec3::forward());
    return q;
}

Quat Quat::angleAxis(float degrees, const Vec3& axis) {
    float len = axis.length();
    if (!(len >= kMinNorm) || !std::isfinite(len) || !std::isfinite(degrees)) return identity();
    double half = std::fmod(static_cast<double>(degrees), 720.0) * kDeg2Rad * 0.5;
    auto s = static_cast<float>(std::sin(half));
    Vec3 a = axis / len;
    return {a.x * s, a.y * s, a.z * s, static_cast<float>(std::cos(half))};
}

Quat Quat::lookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = forward.normalized();
    if (f == Vec3::zero()) return identity();
    // In this left-handed frame cross(up, forward) is right and cross(forward, right) is up.
    Vec3 r = Vec3::cross(up, f);
    if (r.length() < kMinDirection) {
        // `up` is zero or parallel to forward: take world up, or world forward when even that
        // is parallel.
        Vec3 fallback = std::fabs(f.y) < kNearVertical ? Vec3::up() : Vec3::forward();
        r = Vec3::cross(fallback, f);
    }
    r = r.normalized();
    Vec3 u = Vec3::cross(f, r);
    return fromBasis(r, u, f);
}

Quat Quat::fromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = from.normalized(), b = to.normalized();
    if (a == Vec3::zero() || b == Vec3::zero()) return identity();
    float d = Vec3::dot(a, b);
    if (d < kOppositeDot) return angleAxis(180.0f, anyPerpendicular(a));
    Vec3 c = Vec3::cross(a, b);
    return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quat Quat::slerp(const Quat& a, const Quat& b, float t) {
    return slerpUnclamped(a, b, std::clamp(t == t ? t : 0.0f, 0.0f, 1.0f));
}

Quat Quat::slerpUnclamped(const Quat& a, const Quat& b, float t) {
    Quat qa = a.normalized(), qb = b.normalized();
    float d = dot(qa, qb);
    if (d < 0) {
        // Shortest path: -q is the same rotation.
        qb = {-qb.x, -qb.y, -qb.z, -qb.w};
        d = -d;
    }
    if (d > kSlerpLinearDot) {
        return Quat{qa.x + (qb.x - qa.x) * t, qa.y + (qb.y - qa.y) * t, qa.z + (qb.z - qa.z) * t,
                    qa.w + (qb.w - qa.w) * t}
            .normalized();
    }
    double theta = std::acos(std::min(d, 1.0f));
    double sinTheta = std::sin(theta);
    auto wa = static_cast<float>(std::sin((1 - t) * theta) / sinTheta);
    auto wb = static_cast<float>(std::sin(t * theta) / sinTheta);
    return Quat{qa.x * wa + qb.x * wb, qa.y * wa + qb.y * wb, qa.z * wa + qb.z * wb,
                qa.w * wa + qb.w * wb}
        .normalized();
}

Quat Quat::lerp(const Quat& a, const Quat& b, float t) {
    t = std::clamp(t == t ? t : 0.0f, 0.0f, 1.0f);
    Quat qb = dot(a, b) < 0 ? Quat{-b.x, -b.y, -b.z, -b.w} : b;
    return Quat{a.x + (qb.x - a.x) * t, a.y + (qb.y - a.y) * t, a.z + (qb.z - a.z) * t,
                a.w + (qb.w - a.w) * t}
        .normalized();
}

Quat Quat::rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float total = angle(from, to);
    if (total == 0 || !std::isfinite(maxDegrees)) return total == 0 ? to : from;
    if (maxDegrees >= total) return to;
    // A negative step turns away from `to`, but never past the opposite rotation.
    float t = std::max(maxDegrees / total, 1.0f - 180.0f / total);
    return slerpUnclamped(from, to, t);
}

float Quat::angle(const Quat& a, const Quat& b) {
    Quat r = a.normalized().inverse() * b.normalized();
    double v = std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z);
    double deg = 2 * std::atan2(v, std::fabs(double(r.w))) * kRad2Deg;
    return static_cast<float>(std::min(deg, 180.0));
}

void Quat::toAngleAxis(float& degrees, Vec3& axis) const {
    Quat q = normalized();
    double v = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
    if (v < kMinAxisLength) {
        degrees = 0;
        axis = Vec3::right();
        return;
    }
    degrees = static_cast<float>(2 * std::atan2(v, double(q.w)) * kRad2Deg);
    axis =
        Vec3{static_cast<float>(q.x / v), static_cast<float>(q.y / v), static_cast<float>(q.z / v)};
}

// EulerParts.h: one angle of eulerAngles alone, by its own steps.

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
    return wrap360((cosX > kGimbalCos ? std::atan2(r10, r11) : 0.0) * kRad2Deg);
}

}  // namespace engine
