/*
 * Tests and builds axis-aligned boxes held as a centre and half sizes.
 */
#include "engine/physics/PhysicsTypes.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool Bounds::contains(const Vec3& p) const {
    Vec3 d = p - center;
    return std::fabs(d.x) <= extents.x && std::fabs(d.y) <= extents.y &&
           std::fabs(d.z) <= extents.z;
}

bool Bounds::intersects(const Bounds& o) const {
    Vec3 d = o.center - center;
    // Boxes that just touch count as intersecting.
    return std::fabs(d.x) <= extents.x + o.extents.x && std::fabs(d.y) <= extents.y + o.extents.y &&
           std::fabs(d.z) <= extents.z + o.extents.z;
}

void Bounds::encapsulate(const Vec3& p) {
    *this = fromMinMax(Vec3::min(min(), p), Vec3::max(max(), p));
}

// Expects lo <= hi on each axis; swapped corners give negative extents, which contain no point.
Bounds Bounds::fromMinMax(const Vec3& lo, const Vec3& hi) {
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace engine
