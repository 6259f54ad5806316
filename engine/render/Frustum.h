// The six planes of a view (or light) volume taken from its view-projection matrix, for
// culling boxes and spheres.
#pragma once

#include "engine/core/math/Mat4.h"
#include "engine/render/Aabb.h"

namespace engine {

class Frustum {
public:
    /// From a matrix into GL clip space (-w..w on every axis).
    explicit Frustum(const Mat4& viewProjection);
    /// False only when the box lies wholly outside one plane (so a few boxes near corners
    /// pass although outside: culling stays conservative).
    bool intersects(const Aabb& b) const;
    bool intersectsSphere(const Vec3& centre, float radius) const;

private:
    Vec4 planes_[6];  ///< inside where x*p.x + y*p.y + z*p.z + p.w >= 0
};

}  // namespace engine
