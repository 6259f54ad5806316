/*
 * Builds boxes and horizontal quads as indexed triangles, appended to what the component already
 * holds, so calls can be chained to gather several shapes.
 */
#include "engine/nav/NavMeshSource.h"

namespace engine {

NavMeshSource& NavMeshSource::addBox(const Vec3& c, const Vec3& size) {
    const Vec3 h = size * 0.5f;
    // Read before the corners go in: with 4 vertices present, the box's corner 0 becomes index 4.
    const int base = int(vertices.size());
    for (int i = 0; i < 8; ++i)
        vertices.push_back({c.x + ((i & 1) ? h.x : -h.x), c.y + ((i & 2) ? h.y : -h.y),
                            c.z + ((i & 4) ? h.z : -h.z)});
    // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2.
    static constexpr int kFaces[6][4] = {{0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1},
                                         {4, 5, 7, 6}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    // A face is split along its f[0]-f[2] diagonal: the +z face {4, 5, 7, 6} gives triangles 4, 5,
    // 7 and 4, 7, 6.
    for (const auto& f : kFaces)
        indices.insert(indices.end(), {base + f[0], base + f[1], base + f[2], base + f[0],
                                       base + f[2], base + f[3]});
    return *this;
}

NavMeshSource& NavMeshSource::addQuad(const Vec3& c, float sizeX, float sizeZ) {
    const int base = int(vertices.size());
    const float hx = sizeX * 0.5f, hz = sizeZ * 0.5f;
    vertices.insert(vertices.end(), {{c.x - hx, c.y, c.z - hz},
                                     {c.x - hx, c.y, c.z + hz},
                                     {c.x + hx, c.y, c.z + hz},
                                     {c.x + hx, c.y, c.z - hz}});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    return *this;
}

}  // namespace engine
