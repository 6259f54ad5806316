// The engine's one seedable random generator.
#pragma once

#include <cstdint>

#include "engine/core/math/Quat.h"

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x5eed);
    void seed(uint64_t s);

    /// Uniform float in [min(a, b), max(a, b)], both ends included.
    float range(float a, float b);
    /// Uniform int in [a, b): the upper bound is excluded. When b < a the result lies in
    /// (b, a]; when a == b the result is a.
    int range(int a, int b);
    float value();  ///< [0, 1]
    Vec3 insideUnitSphere();
    Vec2 insideUnitCircle();
    Vec3 onUnitSphere();
    Quat rotation();  ///< uniformly distributed

    uint64_t nextU64();

private:
    uint64_t state_[4];
};

}  // namespace engine
