#include "engine/core/math/AngleBound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace engine {
namespace {

/// Both comparisons against Vec3::angle's value.
void expectAngleAnswers(const AngleBound& b, const Vec3& from, const Vec3& to) {
    const float angle = Vec3::angle(from, to);
    ASSERT_EQ(b.exceededBy(from, to), angle > b.degrees())
        << "bound " << b.degrees() << " angle " << angle << " from " << from.x << ", " << from.y
        << ", " << from.z << " to " << to.x << ", " << to.y << ", " << to.z;
    ASSERT_EQ(b.notReachedBy(from, to), angle < b.degrees())
        << "bound " << b.degrees() << " angle " << angle << " from " << from.x << ", " << from.y
        << ", " << from.z << " to " << to.x << ", " << to.y << ", " << to.z;
}

/// A direction `degrees` from `from` about `axis` (at right angles to it), at length `length`.
Vec3 turned(const Vec3& from, const Vec3& axis, double degrees, float length) {
    const double a = degrees * 3.14159265358979323846 / 180;
    const Vec3 side = Vec3::cross(axis, from);
    const Vec3 v = from * float(std::cos(a)) + side * float(std::sin(a));
    return v.normalized() * length;
}

// The bounds answer as comparing Vec3::angle's value does: for the game's bounds and others
// either side of a right angle, on directions of every length (the too short, the overflowing,
// the not numbers), parallel and opposite ones, signed zeros, directions right on a bound and
// a hair either side of it, and seeded directions.
TEST(AngleBoundTest, AnswersAsComparingTheAngleDoes) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float bounds[] = {0.1f, 1, 10, 45, 60, 88, 92, 120, 150, 179.5f};
    const Vec3 special[] = {Vec3::zero(),      {1e-9f, 0, 0},   {0, 0, 5e-7f},
                            {1e-6f, 0, 0},     Vec3::forward(), Vec3::back(),
                            Vec3::right(),     {-0.0f, 0, -1},  {0, -0.0f, 1},
                            {3, 0, 4},         {-3, 0, -4},     {1e20f, 0, 1e20f},
                            {1e30f, 1e30f, 0}, {inf, 0, 0},     {nan, 0, 1},
                            {1, 0, 1e-7f},     {-1, 0, 1e-7f},  {0.70710677f, 0, 0.70710677f}};
    for (float degrees : bounds) {
        const AngleBound b(degrees);
        for (const Vec3& from : special)
            for (const Vec3& to : special)
                expectAngleAnswers(b, from, to);
        // On the bound and a hair either side, where only the arc tangent can tell.
        for (double hair : {0.0, 1e-7, -1e-7, 1e-5, -1e-5, 1e-3, -1e-3, 0.05, -0.05})
            for (float length : {1e-5f, 1.0f, 300.0f}) {
                expectAngleAnswers(b, Vec3::forward(),
                                   turned(Vec3::forward(), Vec3::up(), degrees + hair, length));
                expectAngleAnswers(b, {0.6f, 0, 0.8f},
                                   turned({0.6f, 0, 0.8f}, Vec3::up(), -(degrees + hair), length));
            }
    }
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1, 1), e(-5, 5), spread(-2, 2);
    for (int i = 0; i < 40000; ++i) {
        const AngleBound b(bounds[i % std::size(bounds)]);
        const Vec3 from = Vec3{u(rng), i % 2 ? 0 : u(rng), u(rng)} * std::pow(10.0f, e(rng));
        const Vec3 to = i % 3 == 0
                            ? turned(from.normalized(), Vec3::up(), b.degrees() + spread(rng), 2)
                            : Vec3{u(rng), i % 2 ? 0 : u(rng), u(rng)} * std::pow(10.0f, e(rng));
        expectAngleAnswers(b, from, to);
    }
}

}  // namespace
}  // namespace engine
