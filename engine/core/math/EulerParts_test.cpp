#include "engine/core/math/EulerParts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace engine {
namespace {

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The pitch and roll alone are eulerAngles' own, bit for bit: seeded rotations of any size
// (not only unit ones), the turns about one axis, the gimbal lock's pitches of +-90 and just
// off them, the zero quaternion and ones that are not finite.
TEST(EulerParts, PitchAndRollAreEulerAnglesOwn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<Quat> qs = {Quat::identity(), {0, 0, 0, 0},  {nan, 0, 0, 1},
                            {inf, 0, 0, 1},   {0, 0, 0, -1}, {1, 0, 0, 0},
                            {0, 1, 0, 0},     {0, 0, 1, 0},  {-0.f, 0, -0.f, 1}};
    for (float pitch : {90.f, -90.f, 89.999f, -89.9995f, 90.0004f, 270.f, 180.f})
        for (float other : {0.f, 30.f, -150.f})
            for (const Quat& q : {Quat::euler(pitch, other, 0), Quat::euler(pitch, 0, other),
                                  Quat::euler(pitch, other, other)})
                qs.push_back(q);
    for (float a = -720; a <= 720; a += 7.5f)
        for (const Quat& q : {Quat::euler(a, 0, 0), Quat::euler(0, a, 0), Quat::euler(0, 0, a)})
            qs.push_back(q);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(-1, 1), scale(0.001f, 30);
    for (int i = 0; i < 20000; ++i) {
        const float s = i % 2 ? 1 : scale(rng);
        qs.push_back({unit(rng) * s, unit(rng) * s, unit(rng) * s, unit(rng) * s});
    }
    for (size_t i = 0; i < qs.size(); ++i) {
        const Quat& q = qs[i];
        const Vec3 all = q.eulerAngles();
        ASSERT_TRUE(sameBits(eulerPitch(q), all.x)) << "case " << i << ": " << all.x;
        ASSERT_TRUE(sameBits(eulerRoll(q), all.z)) << "case " << i << ": " << all.z;
    }
}

}  // namespace
}  // namespace engine
