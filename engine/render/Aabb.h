// An axis-aligned box in world space, kept as centre and half size, that the renderer culls
// with.
#pragma once

#include <cmath>

#include "engine/core/math/Vec.h"

namespace engine {

struct Aabb {
    Vec3 center;
    Vec3 extents;  ///< half the size on each axis, never negative

    constexpr Aabb() = default;
    Aabb(const Vec3& c, const Vec3& size)
        : center(c), extents{std::fabs(size.x) / 2, std::fabs(size.y) / 2, std::fabs(size.z) / 2} {}
    static Aabb fromMinMax(const Vec3& lo, const Vec3& hi) { return {(lo + hi) / 2, hi - lo}; }

    Vec3 size() const { return extents * 2; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    /// Grows the box to hold `p`.
    void encapsulate(const Vec3& p) {
        *this = fromMinMax(Vec3::min(min(), p), Vec3::max(max(), p));
    }
    void encapsulate(const Aabb& b) {
        *this = fromMinMax(Vec3::min(min(), b.min()), Vec3::max(max(), b.max()));
    }
    void expand(float amount) { extents += Vec3::one() * (amount / 2); }
    bool contains(const Vec3& p) const {
        return std::fabs(p.x - center.x) <= extents.x && std::fabs(p.y - center.y) <= extents.y &&
               std::fabs(p.z - center.z) <= extents.z;
    }
    bool intersects(const Aabb& b) const {
        return std::fabs(center.x - b.center.x) <= extents.x + b.extents.x &&
               std::fabs(center.y - b.center.y) <= extents.y + b.extents.y &&
               std::fabs(center.z - b.center.z) <= extents.z + b.extents.z;
    }
};

}  // namespace engine
