#include "engine/physics/SphereReach.h"

#include <cmath>

namespace engine {

SphereReach::SphereReach(const btVector3& centre, btScalar radius, btScalar slop)
    : centre_(centre) {
    // The exact test rounds by far less than this at any distance the world works at.
    const btScalar scale =
        std::fabs(centre.x()) + std::fabs(centre.y()) + std::fabs(centre.z()) + radius;
    const btScalar margin = btScalar(0.01) + btScalar(1e-5) * scale;
    const btScalar in = radius - margin;
    inside_ = in > 0 ? in * in : -1;  // NaN: -1
    const btScalar out = radius + slop + margin;
    apart_ = out * out;  // NaN stays NaN: never apart
}

}  // namespace engine
