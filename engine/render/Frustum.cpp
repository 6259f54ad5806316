/*
 * Builds the clip planes by adding or subtracting matrix rows, scales each normal to unit length,
 * then rejects a box or sphere once its centre lies farther outside one plane than its reach.
 */
#include "engine/render/Frustum.h"

#include <cmath>

namespace engine {

Frustum::Frustum(const Mat4& m) {
    auto row = [&](int r) { return Vec4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto add = [](Vec4 a, Vec4 b) { return Vec4{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; };
    auto sub = [](Vec4 a, Vec4 b) { return Vec4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; };
    planes_[0] = add(r3, r0);  // left
    planes_[1] = sub(r3, r0);  // right
    planes_[2] = add(r3, r1);  // bottom
    planes_[3] = sub(r3, r1);  // top
    planes_[4] = add(r3, r2);  // near
    planes_[5] = sub(r3, r2);  // far
    for (Vec4& p : planes_) {
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        if (len > 0) p = {p.x / len, p.y / len, p.z / len, p.w / len};
    }
}

bool Frustum::intersects(const Aabb& b) const {
    const Vec3& c = b.center;
    const Vec3& e = b.extents;
    // A NaN or infinite part makes the sum non-finite, so such a box counts as not visible.
    if (!std::isfinite(c.x + c.y + c.z + e.x + e.y + e.z)) return false;
    for (const Vec4& p : planes_) {
        // Reach is the box's half-size along the normal: extents (1, 1, 1) against (0.6, 0, 0.8)
        // give 1.4.
        float reach = e.x * std::fabs(p.x) + e.y * std::fabs(p.y) + e.z * std::fabs(p.z);
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -reach) return false;
    }
    return true;
}

bool Frustum::intersectsSphere(const Vec3& c, float radius) const {
    for (const Vec4& p : planes_)
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
    return true;
}

}  // namespace engine
