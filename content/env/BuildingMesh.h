// Gathers the pieces of one building or prop (boxes, cylinders, lumps, gables) into a single
// mesh, so that the whole thing is one draw call of one material. Colours go into the vertex
// colours; uvs run in metres over a texture repeat of `tile`, so a surface texture keeps its
// scale on a long wall and on a short one alike.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "content/look/SurfaceTextures.h"
#include "engine/core/math/Quat.h"
#include "engine/core/math/Vec.h"

namespace engine {
class GameObject;
class Mesh;
class MeshRenderer;
class Scene;
}  // namespace engine

namespace content::env {

class BuildingMesh {
public:
    explicit BuildingMesh(float tile = 2) : tile_(tile > 0 ? tile : 1) {}

    /// A box of `size` centred at `centre`, turned by `rotation` about its centre.
    void box(const engine::Vec3& centre, const engine::Vec3& size, const engine::Color& color,
             const engine::Quat& rotation = engine::Quat::identity());
    /// An upright cylinder standing on `base`, capped at both ends.
    void cylinder(const engine::Vec3& base, float radius, float height, const engine::Color& color,
                  int segments = 16);
    /// An ellipsoid of half sizes `radii` (a sandbag, a tree crown), turned by `rotation`.
    void lump(const engine::Vec3& centre, const engine::Vec3& radii, const engine::Color& color,
              const engine::Quat& rotation = engine::Quat::identity(), int segments = 12,
              int rings = 7);
    /// A triangular slab `thickness` deep: its base `width` wide centred at `baseCentre`, its
    /// apex `height` above, the flat faces along the rotation's forward.
    void gable(const engine::Vec3& baseCentre, float width, float height, float thickness,
               const engine::Color& color, const engine::Quat& rotation = engine::Quat::identity());

    size_t triangleCount() const { return indices_.size() / 3; }
    const std::vector<engine::Vec3>& positions() const { return positions_; }
    /// The gathered geometry as one mesh.
    std::shared_ptr<engine::Mesh> build() const;
    /// Draws the gathered geometry on `g` in one material over the surface `pattern`.
    engine::MeshRenderer& attach(engine::Scene& s, engine::GameObject& g,
                                 look::Pattern pattern) const;

private:
    uint32_t vertex(const engine::Vec3& p, const engine::Vec3& n, engine::Vec2 uv,
                    const engine::Color& c);
    void tri(uint32_t a, uint32_t b, uint32_t c);
    /// A rectangle seen from along `normal`: corners centre +- right * w/2 +- up * h/2.
    void face(const engine::Vec3& centre, const engine::Vec3& normal, const engine::Vec3& right,
              const engine::Vec3& up, float w, float h, const engine::Color& color);

    float tile_;
    std::vector<engine::Vec3> positions_, normals_;
    std::vector<engine::Color> colors_;
    std::vector<engine::Vec2> uvs_;
    std::vector<uint32_t> indices_;
};

}  // namespace content::env
