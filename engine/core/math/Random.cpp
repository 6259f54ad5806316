#include "engine/core/math/Random.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kUnitScale = 1.0f / 16777215.0f;  ///< 24-bit draws map onto [0, 1] inclusive
/// Draws before a rejection sampler gives up and returns the centre; each draw is accepted
/// with probability 0.52 (sphere) or 0.79 (circle), so 64 failures never happen in practice.
constexpr int kMaxRejections = 64;

uint64_t splitmix64(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

constexpr uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

Random::Random(uint64_t seed) {
    this->seed(seed);
}

void Random::seed(uint64_t s) {
    // splitmix64 spreads any seed, zero included, over the whole state; its outputs are
    // never all zero, which xoshiro cannot leave.
    for (uint64_t& word : state_)
        word = splitmix64(s);
}

uint64_t Random::nextU64() {
    // xoshiro256**
    uint64_t result = rotl(state_[1] * 5, 7) * 9;
    uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

float Random::value() {
    return static_cast<float>(nextU64() >> 40) * kUnitScale;
}

float Random::range(float a, float b) {
    if (!std::isfinite(a) || !std::isfinite(b)) return std::isfinite(a) ? a : 0;
    float lo = a < b ? a : b, hi = a < b ? b : a;
    float v = lo + (hi - lo) * value();
    // The product can round a hair past either end.
    return v < lo ? lo : (v > hi ? hi : v);
}

int Random::range(int a, int b) {
    if (a == b) return a;
    // [a, b) counts up from a; for b < a, (b, a] counts up from b + 1.
    int64_t base = a < b ? int64_t(a) : int64_t(b) + 1;
    auto span = static_cast<uint64_t>(a < b ? int64_t(b) - a : int64_t(a) - b);
    // Lemire's multiply-shift with rejection: unbiased for any span below 2^32.
    uint64_t limit = (uint64_t(1) << 32) % span;
    uint64_t draw, product;
    do {
        draw = nextU64() >> 32;
        product = draw * span;
    } while ((product & 0xffffffffULL) < limit);
    return static_cast<int>(base + static_cast<int64_t>(product >> 32));
}

Vec3 Random::onUnitSphere() {
    // Uniform height and angle give a uniform point on the sphere (equal-area cylinder).
    float z = range(-1.0f, 1.0f);
    float phi = value() * kTwoPi;
    float r = std::sqrt(std::fmax(0.0f, 1 - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

Vec3 Random::insideUnitSphere() {
    // Rejection from the cube keeps the volume uniform and the length exactly <= 1.
    for (int i = 0; i < kMaxRejections; ++i) {
        Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.sqrLength() <= 1) return p;
    }
    return Vec3::zero();
}

Vec2 Random::insideUnitCircle() {
    for (int i = 0; i < kMaxRejections; ++i) {
        Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.sqrLength() <= 1) return p;
    }
    return {};
}

Quat Random::rotation() {
    // Shoemake's method: three uniform numbers give a uniform unit quaternion.
    float u1 = value(), a = value() * kTwoPi, b = value() * kTwoPi;
    float s1 = std::sqrt(1 - u1), s2 = std::sqrt(u1);
    return Quat{s1 * std::sin(a), s1 * std::cos(a), s2 * std::sin(b), s2 * std::cos(b)}
        .normalized();
}

}  // namespace engine
