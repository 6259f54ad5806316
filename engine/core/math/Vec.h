// Small value types for 2, 3 and 4 component vectors and colours.
// The world is left-handed: +X right, +Y up, +Z forward. Angles are in degrees.
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
    // A default vector is zero, so sums can start from a plain declaration.
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Division is unchecked: a zero divisor gives infinities or NaN, which is why normalized()
    // tests the length first.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    constexpr Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr Vec2& operator*=(float s) { return *this = *this * s; }
    // Exact comparison by component: 0 equals -0, and a vector holding NaN is not equal to itself.
    // Computed values usually need a tolerance instead.
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root where lengths are only compared; compare it with a squared limit.
    constexpr float sqrLength() const { return x * x + y * y; }
    Vec2 normalized() const;  ///< zero when the length is below 1e-5
    static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
    // Defined at the end of this header, since a constexpr function needs its body visible
    // wherever it is evaluated at compile time.
    static constexpr Vec2 lerp(Vec2 a, Vec2 b, float t);  ///< t clamped to [0, 1]
};
constexpr Vec2 operator*(float s, Vec2 v) {
    return v * s;
}

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
    constexpr Vec3& operator-=(const Vec3& o) { return *this = *this - o; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }
    constexpr Vec3& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vec3&) const = default;
    // There is no range check: 0 is x, 1 is y and any other index, negative ones included, reads
    // z.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    // The squares can overflow: a component of 1e20 already gives an infinite length.
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrLength() const { return x * x + y * y + z * z; }
    // Vec2::normalized() uses this limit too. The angle functions have their own, smaller limit in
    // Vec.cpp, so a vector of length 1e-6 normalises to zero yet still has an angle.
    static constexpr float kMinNormalizeLength = 1e-5f;  ///< shorter vectors normalise to zero
    /// Zero when the length is below kMinNormalizeLength; inline, as poses use it throughout.
    Vec3 normalized() const {
        const float len = length();
        // The negated comparison also catches NaN, for which every ordering test is false. An
        // infinite length is turned away because dividing by it would give zeros or NaN, not a
        // direction.
        if (!(len >= kMinNormalizeLength) || !std::isfinite(len)) return {};
        return *this / len;
    }

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }

    // The product of both lengths and the cosine of the angle between them; for unit vectors, the
    // cosine itself.
    static constexpr float dot(const Vec3& a, const Vec3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // The order of arguments sets the sign: right x up is forward, up x right is back. The sign of
    // signedAngle() rests on this.
    static constexpr Vec3 cross(const Vec3& a, const Vec3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Multiplies by component. Vec3 has no operator* for two vectors, so the choice between this,
    // dot and cross is spelled out.
    static constexpr Vec3 scale(const Vec3& a, const Vec3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static float distance(const Vec3& a, const Vec3& b) { return (a - b).length(); }
    static Vec3 lerp(const Vec3& a, const Vec3& b, float t);  ///< t clamped to [0, 1]
    // A t outside [0, 1] extrapolates. At t = 1 rounding can miss b when the sizes differ greatly:
    // from 1e8 to 1 the result is 0.
    static Vec3 lerpUnclamped(const Vec3& a, const Vec3& b, float t);
    /// Spherical interpolation of directions; lengths are interpolated linearly.
    static Vec3 slerp(const Vec3& a, const Vec3& b, float t);
    // Returns the target itself once it is within maxDelta, so repeated steps land on it without
    // overshoot. A negative maxDelta moves away from a target not yet reached, and a distance that
    // is not finite returns the target.
    static Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
    /// Unsigned angle between two directions in degrees [0, 180]; 0 when either is zero.
    static float angle(const Vec3& from, const Vec3& to);
    /// Angle from `from` to `to` around `axis`, in degrees (-180, 180].
    static float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
    // onNormal may have any length, as the result is divided by its square: {2, 3, 4} on {0, 5, 0}
    // gives 15 / 25 * 5 = 3 along Y. A normal shorter than 1e-8 gives zero.
    static Vec3 project(const Vec3& v, const Vec3& onNormal);
    // What is left of v after project(), so a zero normal returns v unchanged.
    static Vec3 projectOnPlane(const Vec3& v, const Vec3& planeNormal);
    // The normal must be unit length; it is not normalised here. {1, -1, 0} about up gives {1, 1,
    // 0}, but a normal of {0, 2, 0} would give {1, 7, 0}.
    static Vec3 reflect(const Vec3& dir, const Vec3& normal);
    // A negative maxLength counts as 0. A vector within the limit comes back bit for bit, and one
    // whose length overflows becomes zero.
    static Vec3 clampMagnitude(const Vec3& v, float maxLength);
    // Works by component, so the result may equal neither input: {1, 5, -2} and {3, 0, -1} give
    // {1, 0, -2}.
    static Vec3 min(const Vec3& a, const Vec3& b);
    static Vec3 max(const Vec3& a, const Vec3& b);
    /// Rotates `current` towards `target` by at most `maxRadians` and changes its length by
    /// at most `maxMagnitude`.
    static Vec3 rotateTowards(const Vec3& current, const Vec3& target, float maxRadians,
                              float maxMagnitude);
};
constexpr Vec3 operator*(float s, const Vec3& v) {
    return v * s;
}

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vec4&) const = default;
};

/// Linear RGBA colour, each channel nominally in [0, 1].
struct Color {
    // Alpha starts at 1, so a default colour is opaque black, unlike clear().
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Scales alpha as well, so halving white also makes it half transparent.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Nothing is clamped here: the sum of two opaque colours has an alpha of 2.
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    static Color lerp(const Color& a, const Color& b, float t);  ///< t clamped to [0, 1]

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};

constexpr Vec2 Vec2::lerp(Vec2 a, Vec2 b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

}  // namespace engine
