#include "engine/anim/AnimationBinding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Curve.h"

namespace engine {
namespace {

struct EulerCase {
    const char* name;
    Vec3 rest;     ///< the bone's rest angles, degrees
    float key[3];  ///< a constant curve per axis; NaN: the axis is not animated
};

constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

// Sampled Euler angles give Quat::euler of the keys and, on the axes not animated, the rest
// angles, bit for bit, whichever axes are animated or at rest.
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
        AnimationBinding::RotationCurves r;
        r.target = 0;
        r.euler = true;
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

[[maybe_unused]] uint32_t bitsOf(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// The sampler's own Euler product is Quat::euler to the bit (the sign of a zero too), for
// angles on one axis, on two and on all three: small and large, at and past the 720 degrees
// where the angle is first reduced, and not finite.
TEST(AnimationBindingTest, EulerRotationIsQuatEulerToTheBit) {
    const float inf = std::numeric_limits<float>::infinity();
    const float angles[] = {0.0f,    -0.0f, 1e-30f,  -1e-7f,   0.5f,   -3.25f,  45,  -90,
                            179.99f, 180,   -270.5f, 359.999f, 360,    719.99f, 720, -720,
                            720.01f, -1000, 1440.5f, -1e6f,    3.3e7f, kNone,   inf, -inf};
    const float few[] = {0.0f, -0.0f, 12.5f, -200, 720, 1081, kNone};
    std::vector<Vec3> triples;
    for (float a : angles) {
        triples.push_back({a, 0, 0});
        triples.push_back({0, a, 0});
        triples.push_back({0, 0, a});
        triples.push_back({a, -33, 71});
    }
    for (float x : few)
        for (float y : few)
            for (float z : few)
                triples.push_back({x, y, z});
    for (const Vec3& e : triples) {
        const Quat got = AnimationBinding::eulerRotation(e.x, e.y, e.z);
        const Quat want = Quat::euler(e.x, e.y, e.z);
#if defined(__SSE2__)
        EXPECT_TRUE(bitsOf(got.x) == bitsOf(want.x) && bitsOf(got.y) == bitsOf(want.y) &&
                    bitsOf(got.z) == bitsOf(want.z) && bitsOf(got.w) == bitsOf(want.w))
            << "euler(" << e.x << ", " << e.y << ", " << e.z << ")";
#else
        // Where the compiler may fuse multiply-adds, the two products may round apart.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR((&got.x)[i], (&want.x)[i], 1e-6f)
                << "euler(" << e.x << ", " << e.y << ", " << e.z << ")";
#endif
    }
}

// A group of rotation curves that each hold one value is worked out once when bound; a group
// with any moving curve is sampled at every time, and quaternion groups stay normalised.
TEST(AnimationBindingTest, HeldRotationsAreTheCurvesValuesAtAnyTime) {
    Engine engine;
    GameObject& root = engine.createObject("Body");
    GameObject& arm = engine.createObject("Arm", &root);
    arm.transform().setLocalEulerAngles({0, 25, 0});  // a rest angle the held axes leave
    engine.createObject("Leg", &root);
    engine.createObject("Head", &root);
    auto clip = std::make_shared<AnimationClip>("Pose");
    clip->addCurve("Arm", "localEulerAngles.x", Curve::constant(0, 2, 30));
    clip->addCurve("Arm", "localEulerAngles.z", Curve::constant(0, 1, -10));
    clip->addCurve("Leg", "localEulerAngles.x", Curve::constant(0, 2, 20));
    clip->addCurve("Leg", "localEulerAngles.z", Curve::linear(0, 0, 2, 40));
    clip->addCurve("Head", "localRotation.x", Curve::constant(0, 2, 1));
    clip->addCurve("Head", "localRotation.w", Curve::constant(0, 2, 1));
    AnimationBinding b;
    b.reset(&root, {});
    const AnimationBinding::BoundClip& bound = b.clip(b.bind(clip));
    ASSERT_EQ(bound.rotations.size(), 3u);
    const float restYaw = b.transforms()[bound.rotations[0].target].restEuler.y;
    for (float time : {0.0f, 0.37f, 1.5f, 3.0f}) {
        SCOPED_TRACE("at " + std::to_string(time) + " s");
        const float legRoll = std::min(time, 2.0f) * 20;
        const Quat want[] = {Quat::euler(30, restYaw, -10), Quat::euler(20, 0, legRoll),
                             Quat(1, 0, 0, 1).normalized()};
        for (size_t i = 0; i < bound.rotations.size(); ++i) {
            const AnimationBinding::RotationCurves& r = bound.rotations[i];
            SCOPED_TRACE(b.transforms()[r.target].object->name());
            EXPECT_EQ(r.held, i != 1);
            const Quat got = AnimationBinding::sampleRotation(r, b.transforms()[r.target], time);
            EXPECT_NEAR(std::fabs(Quat::dot(got, want[i])), 1, 1e-6f);
        }
    }
}

// A swinging limb (Euler curves on one axis, the other two at rest at zero) is turned about
// that axis alone: the same bits as the whole Euler product of the curve and the rest angles,
// at seeded random times over curves that cross zero, pass 720 degrees or hold a NaN key. A
// rest angle on another axis, or a second animated axis, keeps the whole product.
TEST(AnimationBindingTest, ASoleSwingingAxisGivesTheWholeEulerProduct) {
    struct Bone {
        const char* name;
        Vec3 rest;         ///< local Euler angles at rest, degrees
        const char* axes;  ///< the animated axes
        bool sole;         ///< the group turns about one axis alone
    };
    const Bone bones[] = {
        {"Thigh", {}, "x", true},          {"Chest", {}, "y", true},      {"Wrist", {}, "z", true},
        {"Knee", {35, 0, 0}, "x", true},  // a rest angle on the swinging axis itself
        {"Elbow", {0, 25, 0}, "x", false}, {"Shoulder", {}, "xz", false},
    };
    Engine engine;
    GameObject& root = engine.createObject("Body");
    auto clip = std::make_shared<AnimationClip>("Swing", 2.0f);
    std::mt19937 rng(13);
    std::uniform_real_distribution<float> angle(-900, 900), at(0, 2);
    for (const Bone& bone : bones) {
        engine.createObject(bone.name, &root).transform().setLocalEulerAngles(bone.rest);
        for (const char* a = bone.axes; *a; ++a) {
            std::vector<CurveKey> keys;
            for (float t : {0.0f, 0.5f, 1.0f, 1.5f, 2.0f})
                keys.push_back({t, angle(rng)});
            keys[2].value = 0;  // through zero, and a flat stretch of zeros
            if (bone.name[0] == 'W') keys[3].value = 0;
            if (bone.name[0] == 'K') keys[4].value = kNone;
            clip->addCurve(bone.name, std::string("localEulerAngles.") + *a, Curve(keys));
        }
    }
    AnimationBinding b;
    b.reset(&root, {});
    const AnimationBinding::BoundClip& bound = b.clip(b.bind(clip));
    ASSERT_EQ(bound.rotations.size(), std::size(bones));
    for (size_t i = 0; i < std::size(bones); ++i) {
        const AnimationBinding::RotationCurves& r = bound.rotations[i];
        const AnimationBinding::TransformTarget& t = b.transforms()[r.target];
        SCOPED_TRACE(bones[i].name);
        EXPECT_EQ(r.soleAxis >= 0, bones[i].sole);
        std::vector<float> times = {0, 1, 1.25f, 2};
        for (int k = 0; k < 200; ++k)
            times.push_back(at(rng));
        for (float time : times) {
            float e[3] = {t.restEuler.x, t.restEuler.y, t.restEuler.z};
            for (int a = 0; a < 3; ++a)
                if (r.axes[a] && std::isfinite(r.axes[a]->evaluate(time)))
                    e[a] = r.axes[a]->evaluate(time);
            const Quat want = AnimationBinding::eulerRotation(e[0], e[1], e[2]);
            const Quat got = AnimationBinding::sampleRotation(r, t, time);
            EXPECT_TRUE(bitsOf(got.x) == bitsOf(want.x) && bitsOf(got.y) == bitsOf(want.y) &&
                        bitsOf(got.z) == bitsOf(want.z) && bitsOf(got.w) == bitsOf(want.w))
                << "at " << time << " s";
        }
    }
}

}  // namespace
}  // namespace engine
