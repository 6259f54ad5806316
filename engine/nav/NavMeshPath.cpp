/*
 * Measures a path as the sum of its straight segments, zero below two corners, and resets it to
 * Invalid.
 */
#include "engine/nav/NavMeshPath.h"

namespace engine {

float NavMeshPath::length() const {
    float sum = 0;
    for (size_t i = 1; i < corners_.size(); ++i)
        sum += Vec3::distance(corners_[i - 1], corners_[i]);
    return sum;
}

void NavMeshPath::clear() {
    corners_.clear();
    polys_.clear();
    end_ = {};
    meshId_ = 0;
    status_ = NavPathStatus::Invalid;
}

}  // namespace engine
