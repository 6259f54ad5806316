/*
 * Places a mesh in the world and hands it to the render context at a level of detail chosen from
 * its size on screen. worldBounds() and record() both read pose(), which rebuilds the world matrix
 * and box only after the transform version, mesh pointer or mesh version has changed.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/render/RenderContext.h"

namespace engine {

const MeshRenderer::PoseCache& MeshRenderer::pose() const {
    const Transform& t = transform();
    const Mesh* m = mesh.get();
    if (cache_.valid && cache_.transformVersion == t.version() && cache_.mesh == m &&
        (!m || cache_.meshVersion == m->version()))
        return cache_;
    cache_.model = t.localToWorldMatrix();
    cache_.transformVersion = t.version();
    cache_.mesh = m;
    cache_.meshVersion = m ? m->version() : 0;
    if (m) {
        // The local box through the matrix (a pose: affine): centre moves, extents take the
        // absolute matrix.
        const Aabb& b = m->bounds();
        const Mat4& w = cache_.model;
        float c[3], e[3];
        for (int row = 0; row < 3; ++row) {
            c[row] = w.at(row, 3);
            e[row] = 0;
            for (int col = 0; col < 3; ++col) {
                c[row] += w.at(row, col) * b.center[col];
                // Absolute values keep the box around the turned one: half extents of 0.5 turned
                // 45 degrees about Y give 0.707 * 0.5 + 0.707 * 0.5 = 0.707 along X.
                e[row] += std::fabs(w.at(row, col)) * b.extents[col];
            }
        }
        cache_.bounds.center = {c[0], c[1], c[2]};
        cache_.bounds.extents = {e[0], e[1], e[2]};
    } else {
        cache_.bounds = Aabb(t.position(), Vec3::zero());
    }
    cache_.valid = true;
    return cache_;
}

Aabb MeshRenderer::worldBounds() const {
    return pose().bounds;
}

void MeshRenderer::record(RenderContext& ctx) const {
    if (!mesh) return;
    // ShadowsOnly meshes are left out of the ordinary pass, Off meshes out of the shadow pass.
    if (ctx.shadowPass() ? shadowCasting == ShadowCasting::Off
                         : shadowCasting == ShadowCasting::ShadowsOnly)
        return;
    const PoseCache& p = pose();
    ctx.addMesh(Mesh::levelFor(mesh, ctx.pixelsAcross(p.bounds)), p.model, drawMaterial(),
                receiveShadows);
}

}  // namespace engine
