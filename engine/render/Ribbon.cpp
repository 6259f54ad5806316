/*
 * Builds a flat strip of triangles that faces the eye and appends it to a world draw list. Each
 * point becomes a pair of vertices, half its width to either side, and neighbouring pairs are
 * joined by two triangles.
 */
#include "engine/render/Ribbon.h"

namespace engine {

void appendRibbon(WorldDrawList& out, const std::vector<RibbonPoint>& points, const Vec3& eye,
                  const std::shared_ptr<Texture>& texture, BlendMode blend, bool closed) {
    const size_t n = points.size();
    if (n < 2) return;
    const size_t count = closed ? n + 1 : n;  // a closed strip repeats its first point
    std::vector<Vertex3D> verts;
    std::vector<uint32_t> idx;
    verts.reserve(count * 2);
    auto at = [&](size_t i) -> const RibbonPoint& { return points[i % n]; };
    Vec3 lastSide = Vec3::up();
    for (size_t i = 0; i < count; ++i) {
        const RibbonPoint& p = at(i);
        // On a closed strip the first point and its repeat both get n - 1 and 1 as neighbours, so
        // their tangents match at the seam.
        Vec3 prev = i > 0 ? at(i - 1).position : (closed ? at(n - 1).position : p.position);
        Vec3 next = i + 1 < count ? at(i + 1).position : (closed ? at(1).position : p.position);
        Vec3 tangent = (next - prev).normalized();
        Vec3 side = Vec3::cross(tangent, (eye - p.position).normalized()).normalized();
        if (side.sqrLength() == 0) side = lastSide;  // seen end on: keep the last side
        lastSide = side;
        side *= p.width * 0.5f;
        // count is at least 2 here, so the divisor is never zero.
        const float u = float(i) / float(count - 1);
        verts.push_back({p.position + side, {u, 0}, p.color});
        verts.push_back({p.position - side, {u, 1}, p.color});
    }
    for (uint32_t i = 0; i + 1 < uint32_t(count); ++i) {
        // Point i owns vertices 2i and 2i + 1; segment 1 uses 2, 4, 5 and 2, 5, 3.
        uint32_t a = 2 * i;
        idx.insert(idx.end(), {a, a + 2, a + 3, a, a + 3, a + 1});
    }
    out.breakBatch();
    out.addTriangles(texture, verts, idx, blend);
}

}  // namespace engine
