// Scalar helpers with the meanings game code relies on (angles in degrees).
#pragma once

#include <cmath>

#include "engine/core/math/Vec.h"

namespace engine::mathf {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1.17549435e-38f;
inline constexpr float kInfinity = __builtin_inff();
inline constexpr float kMinSmoothTime = 0.0001f;  ///< s; shorter smoothing times are raised

float clamp(float v, float lo, float hi);
int clamp(int v, int lo, int hi);
float clamp01(float v);
float lerp(float a, float b, float t);  ///< t clamped to [0, 1]
float lerpUnclamped(float a, float b, float t);
float inverseLerp(float a, float b, float v);  ///< clamped to [0, 1]; 0 when a == b
/// Shortest difference from `current` to `target` in degrees, in (-180, 180].
float deltaAngle(float current, float target);
float lerpAngle(float a, float b, float t);
float moveTowards(float current, float target, float maxDelta);
float moveTowardsAngle(float current, float target, float maxDelta);
/// t wrapped into [0, length).
float repeat(float t, float length);
float pingPong(float t, float length);
float smoothStep(float from, float to, float t);
/// Rounds halves to the nearest even number (2.5 -> 2, 3.5 -> 4).
float round(float v);
int roundToInt(float v);
int floorToInt(float v);
int ceilToInt(float v);
float sign(float v);  ///< 1 for v >= 0, else -1
bool approximately(float a, float b);

/// Critically damped spring towards `target`; `velocity` carries state between calls.
/// `smoothTime` is the approximate time to reach the target (floored at 0.0001 s).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
/// smoothDamp's step once its inputs are checked: `current` and `target` finite, `deltaTime`
/// finite and positive. Inline for callers on the frame path that have checked them already.
inline float springStep(float current, float target, float& velocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    if (!std::isfinite(velocity)) velocity = 0;
    smoothTime = std::fmax(smoothTime, kMinSmoothTime);  // fmax also replaces NaN
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = std::fmax(maxSpeed, 0.0f) * smoothTime;
    float change = current - target;
    if (!(change >= -maxChange))  // clamp()'s order: also catches NaN
        change = -maxChange;
    else if (change > maxChange)
        change = maxChange;
    const float toward = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = toward + (change + temp) * exp;
    // Never pass the target: stop on it.
    if ((target - current) * (output - target) > 0) {
        output = target;
        velocity = (output - target) / deltaTime;
    }
    return output;
}
float smoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime);
Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float maxSpeed, float deltaTime);

/// Smooth 2D gradient noise, roughly in [0, 1].
float perlinNoise(float x, float y);

}  // namespace engine::mathf
