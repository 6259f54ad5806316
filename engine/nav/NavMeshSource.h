// Explicit triangles from content for the navigation bake (floors, ramps, blockers that have
// no collider), in the local space of the object they sit on.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/nav/NavArea.h"

namespace engine {

class NavMeshSource : public Behaviour<NavMeshSource> {
public:
    /// Local space of this object, m; moved by its world pose at bake time.
    std::vector<Vec3> vertices;
    std::vector<int> indices;  ///< three per triangle; either winding
    NavArea area = NavArea::Walkable;

    /// Appends the 12 triangles of an axis-aligned box (local space).
    NavMeshSource& addBox(const Vec3& center, const Vec3& size);
    /// Appends a horizontal rectangle at `center`, `sizeX` by `sizeZ` m.
    NavMeshSource& addQuad(const Vec3& center, float sizeX, float sizeZ);
};

}  // namespace engine
