#include "engine/core/math/Vec.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kMinAngleLength = 1e-8f;  ///< shorter vectors have no direction for angles
constexpr float kParallelDot = 0.9999f;   ///< |cos| above this counts as (anti)parallel
/// A unit vector whose cross product with +X is shorter than this (squared) lies along X.
constexpr float kMinPerpendicularSqr = 1e-6f;
constexpr float kRad2Deg = 57.2957795131f;

float clamp01(float t) {
    return t < 0 ? 0 : (t > 1 ? 1 : (t == t ? t : 0));
}

// Any unit vector at right angles to the unit vector `d`.
Vec3 anyPerpendicular(const Vec3& d) {
    Vec3 p = Vec3::cross(d, Vec3::right());
    if (p.sqrLength() < kMinPerpendicularSqr) p = Vec3::cross(d, Vec3::up());
    return p.normalized();
}

// Rotates the unit vector `a` towards the unit vector `b` by `t` times the angle between them.
Vec3 slerpUnit(const Vec3& a, const Vec3& b, float t) {
    float cosAngle = std::clamp(Vec3::dot(a, b), -1.0f, 1.0f);
    if (cosAngle > kParallelDot) return Vec3::lerpUnclamped(a, b, t).normalized();
    float angle = std::acos(cosAngle);
    // Orthonormal partner of `a` in the plane towards `b`; any perpendicular when opposite.
    Vec3 ortho = cosAngle < -kParallelDot ? anyPerpendicular(a) : (b - a * cosAngle).normalized();
    float turn = angle * t;
    return a * std::cos(turn) + ortho * std::sin(turn);
}

}  // namespace

Vec2 Vec2::normalized() const {
    float len = length();
    if (!(len >= Vec3::kMinNormalizeLength) || !std::isfinite(len)) return {};
    return *this / len;
}

Vec3 Vec3::lerp(const Vec3& a, const Vec3& b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}

Vec3 Vec3::lerpUnclamped(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}

Vec3 Vec3::slerp(const Vec3& a, const Vec3& b, float t) {
    t = clamp01(t);
    float la = a.length(), lb = b.length();
    if (la < kMinAngleLength || lb < kMinAngleLength) return lerpUnclamped(a, b, t);
    float len = la + (lb - la) * t;
    return slerpUnit(a / la, b / lb, t) * len;
}

Vec3 Vec3::moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    Vec3 d = target - current;
    float dist = d.length();
    if (dist <= maxDelta || dist == 0 || !std::isfinite(dist)) return target;
    return current + d * (maxDelta / dist);
}

float Vec3::angle(const Vec3& from, const Vec3& to) {
    if (from.length() < kMinAngleLength || to.length() < kMinAngleLength) return 0;
    // atan2 keeps precision near 0 and 180 degrees, where acos of the dot loses it.
    float deg = std::atan2(cross(from, to).length(), dot(from, to)) * kRad2Deg;
    return std::isfinite(deg) ? deg : 0;
}

float Vec3::signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    float a = angle(from, to);
    return dot(axis, cross(from, to)) < 0 ? -a : a;
}

Vec3 Vec3::project(const Vec3& v, const Vec3& onNormal) {
    float sqr = dot(onNormal, onNormal);
    if (!(sqr >= kMinAngleLength * kMinAngleLength)) return {};
    return onNormal * (dot(v, onNormal) / sqr);
}

Vec3 Vec3::projectOnPlane(const Vec3& v, const Vec3& planeNormal) {
    return v - project(v, planeNormal);
}

Vec3 Vec3::reflect(const Vec3& dir, const Vec3& normal) {
    return dir - normal * (2 * dot(dir, normal));
}

Vec3 Vec3::clampMagnitude(const Vec3& v, float maxLength) {
    maxLength = std::max(maxLength, 0.0f);
    float sqr = v.sqrLength();
    if (sqr <= maxLength * maxLength) return v;
    float len = std::sqrt(sqr);
    return std::isfinite(len) ? v * (maxLength / len) : Vec3{};
}

Vec3 Vec3::min(const Vec3& a, const Vec3& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vec3 Vec3::max(const Vec3& a, const Vec3& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

Vec3 Vec3::rotateTowards(const Vec3& current, const Vec3& target, float maxRadians,
                         float maxMagnitude) {
    float lc = current.length(), lt = target.length();
    if (lc < kMinAngleLength || lt < kMinAngleLength)
        return moveTowards(current, target, maxMagnitude);
    Vec3 from = current / lc, to = target / lt;
    float angle = std::acos(std::clamp(dot(from, to), -1.0f, 1.0f));
    float t = angle > 0 ? std::min(1.0f, maxRadians / angle) : 1.0f;
    Vec3 dir = t >= 1 ? to : slerpUnit(from, to, t);
    float len = lc;
    if (std::fabs(lt - lc) <= maxMagnitude) {
        len = lt;
    } else {
        len = lc + (lt > lc ? maxMagnitude : -maxMagnitude);
    }
    return dir * len;
}

Color Color::lerp(const Color& a, const Color& b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace engine
