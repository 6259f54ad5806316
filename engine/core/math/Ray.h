// A half-line in world space: an origin and a unit direction (camera rays, physics queries).
#pragma once

#include "engine/core/math/Vec.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction = Vec3::forward();  ///< unit length; a zero direction stays zero

    constexpr Ray() = default;
    Ray(const Vec3& o, const Vec3& d) : origin(o), direction(d.normalized()) {}
    /// The point `distance` scene units along the ray.
    Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
