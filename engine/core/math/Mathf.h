// Scalar helpers with the meanings game code relies on (angles in degrees).
#pragma once

#include "engine/core/math/Vec.h"

namespace engine::mathf {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1.17549435e-38f;
inline constexpr float kInfinity = __builtin_inff();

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
float smoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime);
Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float maxSpeed, float deltaTime);

/// Smooth 2D gradient noise, roughly in [0, 1].
float perlinNoise(float x, float y);

}  // namespace engine::mathf
