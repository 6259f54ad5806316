/*
 * Gathers simple solids into shared lists of vertices and triangles and turns them into one mesh.
 * Each shape appends its own vertices and passes index triples to tri, which fixes the winding
 * from the normals, so shapes need not care about corner order. Texture coordinates are lengths
 * divided by the tile size, which keeps the pattern at one scale on large and small faces. Shapes
 * must be added before build or attach, which read the lists as they stand.
 */
#include "content/env/BuildingMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace content::env {

using namespace engine;

namespace {
// Compared with the squared length of the cross product, which is four times the squared area, so
// triangles under about 5e-7 square metres are dropped.
constexpr float kDegenerateArea = 1e-12f;
}

uint32_t BuildingMesh::vertex(const Vec3& p, const Vec3& n, Vec2 uv, const Color& c) {
    positions_.push_back(p);
    normals_.push_back(n);
    uvs_.push_back(uv);
    colors_.push_back(c);
    return uint32_t(positions_.size() - 1);
}

void BuildingMesh::tri(uint32_t a, uint32_t b, uint32_t c) {
    // Front faces are clockwise: turn each triangle to face along its corners' normals.
    const Vec3 f = Vec3::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    if (f.sqrLength() < kDegenerateArea) return;
    if (Vec3::dot(f, normals_[a] + normals_[b] + normals_[c]) < 0) std::swap(b, c);
    indices_.insert(indices_.end(), {a, b, c});
}

void BuildingMesh::face(const Vec3& centre, const Vec3& normal, const Vec3& right, const Vec3& up,
                        float w, float h, const Color& color) {
    // The four corners are not shared with neighbouring faces, so each face keeps its own flat
    // normal and edges stay sharp. With a 2 m tile, a face 8 m wide runs u from 0 to 4.
    const Vec3 r = right * (w / 2), u = up * (h / 2);
    const float uw = w / tile_, vh = h / tile_;
    const uint32_t a = vertex(centre - r + u, normal, {0, 0}, color);
    const uint32_t b = vertex(centre + r + u, normal, {uw, 0}, color);
    const uint32_t c = vertex(centre + r - u, normal, {uw, vh}, color);
    const uint32_t d = vertex(centre - r - u, normal, {0, vh}, color);
    tri(a, b, c);
    tri(a, c, d);
}

void BuildingMesh::box(const Vec3& centre, const Vec3& size, const Color& color,
                       const Quat& rotation) {
    const Vec3 x = rotation * Vec3::right(), y = rotation * Vec3::up(),
               z = rotation * Vec3::forward();
    const Vec3 h = size * 0.5f;
    face(centre + x * h.x, x, z, y, size.z, size.y, color);
    face(centre - x * h.x, -x, z, y, size.z, size.y, color);
    face(centre + y * h.y, y, x, z, size.x, size.z, color);
    face(centre - y * h.y, -y, x, z, size.x, size.z, color);
    face(centre + z * h.z, z, x, y, size.x, size.y, color);
    face(centre - z * h.z, -z, x, y, size.x, size.y, color);
}

void BuildingMesh::cylinder(const Vec3& base, float radius, float height, const Color& color,
                            int segments) {
    segments = std::max(segments, 3);
    const float circumference = 2 * mathf::kPi * radius;
    const auto first = uint32_t(positions_.size());
    // One column more than there are segments: the last repeats the first one's position but
    // carries the full u, so the texture does not run backwards across the closing segment. With
    // 12 segments that makes 13 columns.
    for (int j = 0; j <= segments; ++j) {
        const float a = 2 * mathf::kPi * float(j) / float(segments);
        const Vec3 n{std::sin(a), 0, std::cos(a)};
        const float u = circumference * float(j) / float(segments) / tile_;
        vertex(base + n * radius, n, {u, height / tile_}, color);
        vertex(base + n * radius + Vec3{0, height, 0}, n, {u, 0}, color);
    }
    for (uint32_t j = 0; j < uint32_t(segments); ++j) {
        const uint32_t a = first + 2 * j;
        tri(a, a + 1, a + 3);
        tri(a, a + 3, a + 2);
    }
    // The caps need their own vertices because their normals point along the axis. The height must
    // be positive for the second cap to face up.
    for (float y : {0.0f, height}) {
        const Vec3 n{0, y > 0 ? 1.0f : -1.0f, 0};
        const uint32_t centre = vertex(base + Vec3{0, y, 0}, n, {0, 0}, color);
        const auto ring = uint32_t(positions_.size());
        for (int j = 0; j <= segments; ++j) {
            const float a = 2 * mathf::kPi * float(j) / float(segments);
            const Vec3 p{std::sin(a) * radius, y, std::cos(a) * radius};
            vertex(base + p, n, {p.x / tile_, p.z / tile_}, color);
        }
        for (uint32_t j = 0; j < uint32_t(segments); ++j)
            tri(centre, ring + j, ring + j + 1);
    }
}

void BuildingMesh::lump(const Vec3& centre, const Vec3& radii, const Color& color,
                        const Quat& rotation, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    const auto first = uint32_t(positions_.size());
    for (int i = 0; i <= rings; ++i) {
        const float lat = mathf::kPi * (float(i) / float(rings) - 0.5f);
        for (int j = 0; j <= segments; ++j) {
            const float lon = 2 * mathf::kPi * float(j) / float(segments);
            const Vec3 unit{std::cos(lat) * std::sin(lon), std::sin(lat),
                            std::cos(lat) * std::cos(lon)};
            // A radius of 0 flattens the lump; the 1e-4 floor in the normal below then prevents a
            // division by zero.
            const Vec3 p{unit.x * radii.x, unit.y * radii.y, unit.z * radii.z};
            // The normal of a stretched sphere: the unit normal divided by the stretch.
            const Vec3 n =
                Vec3{unit.x / std::max(radii.x, 1e-4f), unit.y / std::max(radii.y, 1e-4f),
                     unit.z / std::max(radii.z, 1e-4f)}
                    .normalized();
            vertex(centre + rotation * p, rotation * n,
                   {lon * radii.x / tile_, (lat + mathf::kPi / 2) * radii.y / tile_}, color);
        }
    }
    const auto row = uint32_t(segments + 1);
    for (uint32_t i = 0; i < uint32_t(rings); ++i)
        for (uint32_t j = 0; j < uint32_t(segments); ++j) {
            const uint32_t a = first + i * row + j;
            // At the two poles a whole row falls on one point, so one of the two triangles in each
            // cell there has no area and tri drops it.
            tri(a, a + 1, a + row + 1);
            tri(a, a + row + 1, a + row);
        }
}

void BuildingMesh::gable(const Vec3& baseCentre, float width, float height, float thickness,
                         const Color& color, const Quat& rotation) {
    const Vec3 x = rotation * Vec3::right(), y = rotation * Vec3::up(),
               z = rotation * Vec3::forward();
    const Vec3 l = baseCentre - x * (width / 2), r = baseCentre + x * (width / 2),
               top = baseCentre + y * height;
    const Vec3 half = z * (thickness / 2);
    for (float side : {1.0f, -1.0f}) {
        const Vec3 n = z * side, off = half * side;
        const uint32_t a = vertex(l + off, n, {0, height / tile_}, color);
        const uint32_t b = vertex(r + off, n, {width / tile_, height / tile_}, color);
        const uint32_t c = vertex(top + off, n, {width / 2 / tile_, 0}, color);
        tri(a, b, c);
    }
    // The two sloping edges and the base, each a thin rectangle.
    auto edge = [&](const Vec3& p, const Vec3& q) {
        const Vec3 along = q - p;
        const Vec3 n = Vec3::cross(along, z).normalized();
        // The cross product's sign depends on the direction the edge is given in. Comparing it
        // with the way from the triangle's centroid to the edge's middle makes the normal point
        // outwards for all three edges.
        const Vec3 outward = Vec3::dot(n, (p + q) * 0.5f - (l + r + top) * (1.0f / 3)) < 0 ? -n : n;
        face((p + q) * 0.5f, outward, along.normalized(), z, along.length(), thickness, color);
    };
    edge(l, top);
    edge(top, r);
    edge(r, l);
}

// The lists are left as they were, so each call makes a separate mesh and more shapes can be added
// for a later one.
std::shared_ptr<Mesh> BuildingMesh::build() const {
    auto m = std::make_shared<Mesh>();
    m->set(positions_, indices_, normals_, colors_, uvs_);
    return m;
}

MeshRenderer& BuildingMesh::attach(Scene& s, GameObject& g, look::Pattern pattern) const {
    auto& mr = g.addComponent<MeshRenderer>();
    mr.mesh = build();
    mr.material().texture = look::surfaceTexture(s.engine().resources(), pattern);
    return mr;
}

}  // namespace content::env
