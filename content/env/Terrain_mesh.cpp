// The terrain's chunks: drawn meshes with baked ground colours, and their colliders.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "combat/CombatNames.h"
#include "content/env/Terrain.h"
#include "content/look/SurfaceTextures.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/math/Mathf.h"
#include "engine/nav/NavStatic.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace content::env {

using namespace engine;

namespace {

constexpr std::string_view kGroundTag = game::tag::kGrass;  ///< footsteps and hits
constexpr float kPatchSpan = 23;                            ///< m, the dry-grass patches' size
constexpr float kShadeVariation = 0.05f;  ///< ± brightness between neighbouring spots

// Eases from 0 to 1 with no slope at either end, so colour bands have no hard border. Input
// outside [0, 1] is clamped.
float smooth(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

/// A cheap smooth field in [0, 1] for the colour patches (not the hills' noise).
float patches(float x, float z) {
    // The two sines sum to [-2, 2]; a quarter of that about 0.5 stays within [0, 1].
    return 0.5f + 0.25f * (std::sin(x * 0.9f + std::sin(z * 0.37f) * 2.1f) +
                           std::sin(z * 1.1f + std::sin(x * 0.29f) * 1.7f));
}

Color groundColor(const TerrainColors& c, const Vec3& p, const Vec3& normal) {
    // Rounding can push a unit normal's y just past 1, where acos would return NaN and spoil the
    // colour.
    const float slope = std::acos(std::clamp(normal.y, -1.f, 1.f)) * mathf::kRad2Deg;
    Color col =
        Color::lerp(c.grass, c.dryGrass, smooth(patches(p.x / kPatchSpan, p.z / kPatchSpan)));
    // With the defaults a 22 degree slope gives (22 - 14) / 16 = 0.5, half dirt. The max avoids
    // dividing by zero when both angles are equal.
    col = Color::lerp(col, c.dirt,
                      smooth((slope - c.dirtFrom) / std::max(c.dirtFull - c.dirtFrom, 1e-3f)));
    // Half sand at sandBelow, full 0.5 m under it and none 0.5 m above. It is mixed in after the
    // dirt, so low slopes turn to sand too.
    col = Color::lerp(col, c.sand, smooth(c.sandBelow + 0.5f - p.y));
    const float shade = 1 + kShadeVariation * (2 * patches(p.x * 0.31f, p.z * 0.29f) - 1);
    return {col.r * shade, col.g * shade, col.b * shade, 1};
}

}  // namespace

GameObject& Terrain::build(Scene& s, const TerrainColors& colors) const {
    if (fallback_) s.engine().log().warning(std::string("Terrain: ") + fallback_);
    GameObject& root = s.create("Terrain");
    root.setTag(std::string(kGroundTag));
    root.addComponent<NavStatic>();
    const auto texture = look::surfaceTexture(s.engine().resources(), look::Pattern::Grass);
    const float tile = std::max(colors.textureTile, 0.01f);
    const int per = shape_.chunkCells;
    // Rounds up so that a remainder gets its own chunk: 20 cells in sixes give (20 + 5) / 6 = 4,
    // the last one 20 - 18 = 2 cells wide. A chunkCells of 0 would divide by zero.
    const int chunks = (cells_ + per - 1) / per;
    for (int cj = 0; cj < chunks; ++cj)
        for (int ci = 0; ci < chunks; ++ci) {
            const int i0 = ci * per, j0 = cj * per;
            const int ni = std::min(per, cells_ - i0), nj = std::min(per, cells_ - j0);
            std::vector<Vec3> pos, nor;
            std::vector<Color> col;
            std::vector<Vec2> uv;
            for (int j = 0; j <= nj; ++j)
                for (int i = 0; i <= ni; ++i) {
                    // Neighbouring chunks each store the vertices of their common border. Both
                    // take them from the same grid indices, so positions and normals agree and no
                    // crack or shading seam shows.
                    const Vec3 p = gridPoint(i0 + i, j0 + j), n = gridNormal(i0 + i, j0 + j);
                    pos.push_back(p);
                    nor.push_back(n);
                    col.push_back(groundColor(colors, p, n));
                    // Taken from world x and z, not from the chunk's corner, so the texture runs
                    // on across chunk borders.
                    uv.push_back({p.x / tile, p.z / tile});
                }
            std::vector<uint32_t> idx;
            const auto row = uint32_t(ni + 1);
            for (uint32_t j = 0; j < uint32_t(nj); ++j)
                for (uint32_t i = 0; i < uint32_t(ni); ++i) {
                    // b is one step along +x from a, c one along +z, and d is the opposite corner.
                    // The shared edge is a to d; changing it here alone would part the mesh from
                    // the height query.
                    const uint32_t a = j * row + i, b = a + 1, c = a + row, d = c + 1;
                    // Up-facing, split along the same diagonal as heightAt.
                    idx.insert(idx.end(), {a, d, b, a, c, d});
                }
            GameObject& chunk =
                s.create("Chunk " + std::to_string(ci) + "," + std::to_string(cj), &root);
            chunk.setTag(std::string(kGroundTag));
            auto& collider = chunk.addComponent<MeshCollider>();
            // The collider must be filled before the mesh, since the call to set below moves pos
            // and idx away.
            collider.setMesh(pos, std::vector<int>(idx.begin(), idx.end()));
            auto mesh = std::make_shared<Mesh>();
            mesh->set(std::move(pos), std::move(idx), std::move(nor), std::move(col),
                      std::move(uv));
            auto& renderer = chunk.addComponent<MeshRenderer>();
            renderer.mesh = std::move(mesh);
            Material& m = renderer.material();
            m.texture = texture;
        }
    return root;
}

}  // namespace content::env
