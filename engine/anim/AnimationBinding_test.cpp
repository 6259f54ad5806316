#include "engine/anim/AnimationBinding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/math/Curve.h"

namespace engine {
namespace {

struct EulerCase {
    const char* name;
    Vec3 rest;     ///< the bone's rest angles, degrees
    float key[3];  ///< a constant curve per axis; NaN: the axis is not animated
};

constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

// Sampled Euler angles skip the turns of zero angles; the quaternion must stay the one the
// full product gives, bit for bit, whichever axes are animated or at rest.
TEST(AnimationBindingTest, EulerSamplesGiveTheFullProductsQuaternion) {
    const EulerCase cases[] = {
        {"one axis", {}, {35, kNone, kNone}},
        {"yaw only", {}, {kNone, -120, kNone}},
        {"roll only", {}, {kNone, kNone, 400}},
        {"two axes", {}, {-80, kNone, 3}},
        {"all three", {}, {12.5f, -33, 71}},
        {"rest angles on the other axes", {10, -20, 5}, {-45, kNone, kNone}},
        {"animated to zero over a rest angle", {0, 90, 0}, {15, 0, kNone}},
        {"negative zero", {}, {-0.0f, kNone, 20}},
        {"all zero", {}, {0, 0, 0}},
        {"full turns", {}, {360, 720, -360}},
    };
    for (const EulerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Curve curves[3];
        AnimationBinding::RotationCurves r{0, true, {}};
        float expected[3] = {c.rest.x, c.rest.y, c.rest.z};
        for (int a = 0; a < 3; ++a) {
            if (std::isnan(c.key[a])) continue;
            curves[a] = Curve::constant(0, 1, c.key[a]);
            r.axes[a] = &curves[a];
            expected[a] = c.key[a];
        }
        AnimationBinding::TransformTarget t;
        t.restEuler = c.rest;
        const Quat got = AnimationBinding::sampleRotation(r, t, 0.5f);
        const Quat want = Quat::euler(expected[0], expected[1], expected[2]);
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.z, want.z);
        EXPECT_EQ(got.w, want.w);
    }
}

}  // namespace
}  // namespace engine
