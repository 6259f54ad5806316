// Draws a mesh (a primitive or one that content built) at its object's pose with its
// material; batched with every other instance of the same mesh and material state.
#pragma once

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderable.h"

namespace engine {

class MeshRenderer : public Behaviour<MeshRenderer, Renderable> {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(PrimitiveType type) : mesh(Mesh::primitive(type)) {}
    MeshRenderer(const MeshRenderer& o) : Behaviour<MeshRenderer, Renderable>(o), mesh(o.mesh) {}

    std::shared_ptr<const Mesh> mesh;  ///< null draws nothing

    void setPrimitive(PrimitiveType type) { mesh = Mesh::primitive(type); }
    Aabb worldBounds() const override;
    void record(RenderContext& ctx) const override;
    bool castsShadows() const override { return shadowCasting != ShadowCasting::Off; }

private:
    /// The world matrix and box, kept while the pose and mesh stay the same; copies start
    /// without one.
    struct PoseCache {
        PoseCache() = default;
        PoseCache(const PoseCache&) {}
        PoseCache& operator=(const PoseCache&) {
            valid = false;
            return *this;
        }
        bool valid = false;
        uint32_t transformVersion = 0;
        const Mesh* mesh = nullptr;
        uint64_t meshVersion = 0;
        Mat4 model;
        Aabb bounds;
    };
    const PoseCache& pose() const;
    mutable PoseCache cache_;
};

}  // namespace engine
