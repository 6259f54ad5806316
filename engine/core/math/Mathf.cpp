/*
 * Implements scalar helpers for interpolation, angles, rounding, damping and noise, many of which
 * turn awkward input into a defined result instead of passing NaN on. The angle functions rest on
 * deltaAngle, which rests on repeat, and they return unwrapped angles, so results may lie outside
 * [0, 360). The scalar smoothDamp checks its input and hands over to the inline springStep, while
 * the vector version repeats the same spring on whole vectors. Noise reads a permutation table
 * built at compile time, so it gives the same values in every run.
 */
#include "engine/core/math/Mathf.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine::mathf {

namespace {

constexpr float kApproxRelative = 1e-6f;  ///< relative tolerance of approximately()

// Saturating float to int conversion: NaN gives 0, out-of-range values the nearest limit.
int toIntSaturated(float v) {
    if (std::isnan(v)) return 0;
    // The limit is 2^31 because the largest int has no exact float. Casting a value outside the
    // int range is undefined, so these tests must come before the cast.
    if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// A fixed shuffle of 0..255 (Fisher-Yates driven by splitmix64), repeated to 512 entries so
// lattice hashes never need a second wrap.
constexpr std::array<uint8_t, 512> makePermutation() {
    std::array<uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i)
        p[i] = static_cast<uint8_t>(i);
    uint64_t state = 0x4b657374726c4e7aULL;
    for (int i = 255; i > 0; --i) {
        state += 0x9e3779b97f4a7c15ULL;
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        // j may equal i, which leaves the entry in place; the shuffle needs that choice to reach
        // every ordering.
        int j = static_cast<int>(z % static_cast<uint64_t>(i + 1));
        uint8_t t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
    std::array<uint8_t, 512> out{};
    for (int i = 0; i < 512; ++i)
        out[i] = p[i & 255];
    return out;
}

constexpr std::array<uint8_t, 512> kPermutation = makePermutation();

// Lattice coordinate modulo 256, valid for any finite float.
int latticeIndex(double cell) {
    // floor rather than a remainder keeps negative cells in range: -12 gives -12 + 256 = 244.
    return static_cast<int>(cell - 256.0 * std::floor(cell / 256.0));
}

double fade(double t) {
    // The slope and curvature are zero at t = 0 and t = 1, so neighbouring cells join without a
    // visible crease; fade(0.5) is 0.5.
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// Dot product of the offset with one of eight gradients (the axes and the diagonals).
double gradient(int hash, double x, double y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            // The factor is sqrt(2), which makes the axis gradients as long as the diagonal ones.
            return x * 1.41421356;
        case 5:
            return -x * 1.41421356;
        case 6:
            return y * 1.41421356;
        default:
            return -y * 1.41421356;
    }
}

}  // namespace

float clamp(float v, float lo, float hi) {
    if (!(v >= lo)) return lo;  // also catches NaN
    if (v > hi) return hi;
    return v;
}

int clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

float clamp01(float v) {
    return clamp(v, 0.0f, 1.0f);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}

float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float inverseLerp(float a, float b, float v) {
    // Also works for a descending range: a = 4, b = 2, v = 3 gives -1 / -2 = 0.5.
    return a != b ? clamp01((v - a) / (b - a)) : 0;
}

float deltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20. From 10 to 350 it wraps to 340, which
    // becomes -20. A half turn stays at +180 in either direction.
    float d = repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

float moveTowards(float current, float target, float maxDelta) {
    // Returning the target itself avoids rounding error and stops the value from oscillating
    // around it. A negative maxDelta moves away from the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float moveTowardsAngle(float current, float target, float maxDelta) {
    float delta = deltaAngle(current, target);
    // Within reach the target comes back as it was given: 350 towards 10 with a step of 30 returns
    // 10, not 370. A shorter step stays in current's turn, so a step of 5 returns 355.
    if (std::fabs(delta) <= maxDelta) return target;
    return moveTowards(current, current + delta, maxDelta);
}

float repeat(float t, float length) {
    if (!(length > 0) || !std::isfinite(length) || !std::isfinite(t)) return 0;
    // floor makes negative t wrap upwards: t = -1 with length 3 gives -1 + 3 = 2.
    float r = t - std::floor(t / length) * length;
    // Rounding can land a hair outside [0, length) for values just below a multiple.
    if (r < 0 || r >= length) return 0;
    return r;
}

float pingPong(float t, float length) {
    if (!(length > 0) || !std::isfinite(length)) return 0;
    // A triangle wave with period 2 * length: for t = 3 and length 2, repeat gives 3 and the
    // result is 2 - |3 - 2| = 1.
    return length - std::fabs(repeat(t, length * 2) - length);
}

float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = t * t * (3 - 2 * t);
    return to * t + from * (1 - t);
}

float round(float v) {
    if (!std::isfinite(v)) return std::isnan(v) ? 0 : v;
    float f = std::floor(v);
    float diff = v - f;  // exact for floats
    if (diff < 0.5f) return f;
    if (diff > 0.5f) return f + 1;
    // An exact half goes to whichever neighbour is even: 2.5 has f = 2 and stays there, 3.5 has f
    // = 3 and goes to 4. fmod keeps the sign, but comparing with 0 works for negative f as well.
    return std::fmod(f, 2.0f) == 0 ? f : f + 1;
}

int roundToInt(float v) {
    return toIntSaturated(round(v));
}

int floorToInt(float v) {
    return toIntSaturated(std::floor(v));
}

int ceilToInt(float v) {
    return toIntSaturated(std::ceil(v));
}

float sign(float v) {
    return v >= 0 ? 1.0f : -1.0f;
}

bool approximately(float a, float b) {
    float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(kApproxRelative * scale, kEpsilon * 8);
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // A zero or invalid time step returns before velocity is touched, so a paused frame keeps its
    // motion.
    if (!(deltaTime > 0) || !std::isfinite(deltaTime)) return current;
    if (!std::isfinite(current) || !std::isfinite(target)) {
        velocity = 0;
        return current;
    }
    return springStep(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
    // Moves the target into current's turn, so 350 towards 10 runs to 370 and never the long way
    // round.
    target = current + deltaAngle(current, target);
    return smoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime,
                float maxSpeed, float deltaTime) {
    auto finite = [](const Vec3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    if (!(deltaTime > 0) || !std::isfinite(deltaTime)) return current;
    if (!finite(current) || !finite(target)) {
        velocity = Vec3::zero();
        return current;
    }
    if (!finite(velocity)) velocity = Vec3::zero();
    smoothTime = std::fmax(smoothTime, kMinSmoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A rational approximation of e^-x: x = 1 gives 1 / 2.715, about 0.368.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Limiting the pull limits the speed: maxSpeed 2 with smoothTime 0.5 pulls over at most 1
    // unit. The vector's length is clamped, not its components, so the direction is kept.
    Vec3 change = Vec3::clampMagnitude(current - target, std::fmax(maxSpeed, 0.0f) * smoothTime);
    Vec3 goal = current - change;
    Vec3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * exp;
    Vec3 output = goal + (change + temp) * exp;
    // A positive dot product means the output lies beyond the target as seen from current, so the
    // motion ends there.
    if (Vec3::dot(target - current, output - target) > 0) {
        output = target;
        velocity = Vec3::zero();
    }
    return output;
}

float perlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    // Working in double keeps the cell and the offset within it exact for float coordinates.
    double fx = std::floor(static_cast<double>(x)), fy = std::floor(static_cast<double>(y));
    double dx = x - fx, dy = y - fy;
    int xi = latticeIndex(fx), yi = latticeIndex(fy);
    const auto& p = kPermutation;
    // xi and yi are at most 255, so the largest index is 255 + 255 + 1 = 511, the table's last
    // entry. Index 256 repeats entry 0, which makes the lattice wrap.
    int aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1];
    int ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
    double u = fade(dx), v = fade(dy);
    // Each corner's gradient takes the offset from that corner, hence dx - 1 on the right and dy -
    // 1 at the top. At integer coordinates only the first corner counts and its offset is zero, so
    // the noise there is exactly 0.5.
    double bottom = gradient(aa, dx, dy) + u * (gradient(ba, dx - 1, dy) - gradient(aa, dx, dy));
    double top =
        gradient(ab, dx, dy - 1) + u * (gradient(bb, dx - 1, dy - 1) - gradient(ab, dx, dy - 1));
    double n = bottom + v * (top - bottom);  // about [-1, 1] for gradients of length sqrt(2)
    return clamp01(static_cast<float>(0.5 + 0.5 * n));
}

}  // namespace engine::mathf
