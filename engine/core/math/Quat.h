// Unit quaternion rotations. Euler angles are degrees, applied about Z, then X, then Y
// (roll, pitch, yaw, all about the fixed world axes), and read back in [0, 360).
#pragma once

#include <cmath>

#include "engine/core/math/Vec.h"

namespace engine {

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr float kMinNorm = 1e-6f;  ///< shorter quaternions and axes count as zero

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quat&) const = default;

    static constexpr Quat identity() { return {0, 0, 0, 1}; }

    /// Hamilton product: (a * b) applies b first, then a.
    constexpr Quat operator*(const Quat& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    /// Rotates a vector. This and the few below are inline: every pose read runs them.
    Vec3 operator*(const Vec3& v) const {
        // v' = v + 2w (q x v) + 2 q x (q x v), for the vector part q.
        const Vec3 q{x, y, z};
        const Vec3 t = Vec3::cross(q, v) * 2.0f;
        return v + t * w + Vec3::cross(q, t);
    }

    /// Conjugate over the squared norm.
    Quat inverse() const {
        const float n = x * x + y * y + z * z + w * w;
        if (!(n >= kMinNorm * kMinNorm) || !std::isfinite(n)) return identity();
        return {-x / n, -y / n, -z / n, w / n};
    }
    /// Identity for a zero quaternion.
    Quat normalized() const {
        const float n = std::sqrt(x * x + y * y + z * z + w * w);
        if (!(n >= kMinNorm) || !std::isfinite(n)) return identity();
        return {x / n, y / n, z / n, w / n};
    }
    /// Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const;

    static Quat euler(float x, float y, float z);
    static Quat euler(const Vec3& degrees) { return euler(degrees.x, degrees.y, degrees.z); }
    static Quat angleAxis(float degrees, const Vec3& axis);  ///< identity for a zero axis
    /// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible;
    /// identity for a zero forward.
    static Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3::up());
    static Quat fromToRotation(const Vec3& from, const Vec3& to);
    static Quat slerp(const Quat& a, const Quat& b, float t);  ///< t clamped to [0, 1]
    static Quat slerpUnclamped(const Quat& a, const Quat& b, float t);
    static Quat lerp(const Quat& a, const Quat& b, float t);  ///< normalised, t clamped
    static Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
    static float dot(const Quat& a, const Quat& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Angle between two rotations in degrees [0, 180].
    static float angle(const Quat& a, const Quat& b);
    /// Rotation angle (degrees) and unit axis of this rotation.
    void toAngleAxis(float& degrees, Vec3& axis) const;
};

}  // namespace engine
