#include "engine/physics/ShapeGeometry.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/math/Mathf.h"

namespace engine::geometry {
namespace {

/// The capsule's ray test as first written: both caps tested in full as spheres, each hit's
/// normal worked out as it is found.
bool plainRayCapsule(const Vec3& o, const Vec3& d, float maxT, float radius, float halfSegment,
                     float& t, Vec3& n) {
    const Vec3 a{0, -halfSegment, 0}, b{0, halfSegment, 0};
    if ((o - closestOnSegment(o, a, b)).sqrLength() < radius * radius) return false;
    float best = mathf::kInfinity;
    Vec3 bestN;
    float qa = d.x * d.x + d.z * d.z;
    if (qa > 1e-12f) {
        float qb = o.x * d.x + o.z * d.z;
        float qc = o.x * o.x + o.z * o.z - radius * radius;
        float disc = qb * qb - qa * qc;
        if (disc >= 0) {
            float hit = (-qb - std::sqrt(disc)) / qa;
            float y = o.y + d.y * hit;
            if (hit >= 0 && hit <= maxT && std::fabs(y) <= halfSegment) {
                best = hit;
                Vec3 p = o + d * hit;
                bestN = Vec3(p.x, 0, p.z).normalized();
            }
        }
    }
    for (const Vec3& cap : {a, b}) {
        Vec3 oc = o - cap;
        float c = oc.sqrLength() - radius * radius;
        if (c < 0) continue;
        float bb = Vec3::dot(oc, d);
        float disc = bb * bb - c;
        if (disc < 0) continue;
        float hit = -bb - std::sqrt(disc);
        if (hit < 0 || hit > maxT || !(hit < best)) continue;
        best = hit;
        bestN = (o + d * hit - cap).normalized();
    }
    if (best == mathf::kInfinity) return false;
    t = best;
    n = bestN;
    return true;
}

uint32_t bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

// Seeded rays at capsules of many proportions, from outside, inside, on the axis, grazing the
// side and the rims, along and across the axis, with short and long reaches: the same answer
// as the plain test, distance and normal to the bit.
TEST(ShapeGeometryTest, CapsuleRaysAnswerAsThePlainTestToTheBit) {
    uint32_t seed = 7;
    auto next = [&] {  // in [-1, 1)
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24) * 2 - 1;
    };
    int hits = 0, sides = 0, caps = 0;
    for (int i = 0; i < 20000; ++i) {
        const float radius = 0.05f + (next() + 1) * 0.5f;
        const float half = i % 7 == 0 ? 0.0f : (next() + 1) * 1.2f;
        Vec3 o{next() * 4, next() * 4, next() * 4};
        if (i % 11 == 0) o = {0, next() * 3, 0};                    // on the axis
        if (i % 13 == 0) o = {radius, (next() + 1) * half + 2, 0};  // above a rim
        Vec3 d{next(), next(), next()};
        if (i % 2 == 0)  // towards a point about the capsule
            d = Vec3{next() * radius * 1.2f, next() * (half + radius), next() * radius * 1.2f} - o;
        if (i % 5 == 0) d = {0, next() < 0 ? -1.0f : 1.0f, 0};  // along the axis
        if (i % 9 == 0) d.y = 0;                                // across it
        if (i % 17 == 0) d = Vec3{0, 0, 0} - Vec3{o.x, 0, o.z} + Vec3{radius, 0, 0};  // grazing
        if (d.sqrLength() < 1e-6f) continue;
        d = d.normalized();
        const float maxT = i % 3 == 0 ? 1000.0f : (next() + 1) * 3;
        SCOPED_TRACE(::testing::Message() << "ray " << i);
        float wantT = -1, gotT = -1;
        Vec3 wantN, gotN;
        const bool want = plainRayCapsule(o, d, maxT, radius, half, wantT, wantN);
        const bool got = rayCapsule(o, d, maxT, radius, half, gotT, gotN);
        ASSERT_EQ(got, want);
        if (!want) continue;
        ++hits;
        (wantN.y == 0 ? sides : caps) += 1;
        EXPECT_EQ(bits(gotT), bits(wantT));
        EXPECT_EQ(bits(gotN.x), bits(wantN.x));
        EXPECT_EQ(bits(gotN.y), bits(wantN.y));
        EXPECT_EQ(bits(gotN.z), bits(wantN.z));
    }
    // Many rays hit, both on the side and on the caps.
    EXPECT_GT(sides, 1000);
    EXPECT_GT(caps, 1000);
    EXPECT_LT(hits, 20000);
}

}  // namespace
}  // namespace engine::geometry
