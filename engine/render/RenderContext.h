// What a renderable sees while the renderer records one camera (or the shadow map): the
// camera's position and axes, and the two sinks for meshes and world triangles.
#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "engine/core/math/Mat4.h"
#include "engine/render/Aabb.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/WorldDrawList.h"

namespace engine {

class Camera;
struct RenderCommandList;

class RenderContext {
public:
    /// A mesh instance waiting to be sorted into batches.
    struct MeshItem {
        uint64_t key = 0;  ///< batch identity; equal keys share a batch
        float depth = 0;   ///< distance along the view, for ordering
        uint32_t mesh = 0;
        int32_t texture = -1;
        BlendMode blend = BlendMode::Opaque;
        bool lit = true, receiveShadows = true;
        Mat4 model;
        Color color;
        Vec4 uvTransform;
    };

    RenderContext(const Camera* camera, Vec3 position, Vec3 right, Vec3 up, Vec3 forward,
                  RenderCommandList& list, std::vector<MeshItem>& meshes, WorldDrawList& world,
                  std::shared_ptr<Texture> particleTexture);

    /// Null while the shadow map is recorded.
    const Camera* camera() const { return camera_; }
    bool shadowPass() const { return camera_ == nullptr; }
    const Vec3& position() const { return position_; }
    const Vec3& right() const { return right_; }
    const Vec3& up() const { return up_; }
    const Vec3& forward() const { return forward_; }

    /// How large things come out on the target, for choosing levels of detail: the pixels
    /// one scene unit covers at one unit's distance (a perspective view), or at every
    /// distance (`orthographic`: the shadow map's texels). Until set, everything is near.
    void setPixelScale(float pixelsPerUnit, bool orthographic) {
        pixelsPerUnit_ = pixelsPerUnit;
        orthographic_ = orthographic;
    }
    /// Pixels across the diagonal of `box` on the target.
    float pixelsAcross(const Aabb& box) const;

    void addMesh(const std::shared_ptr<const Mesh>& mesh, const Mat4& model,
                 const Material& material, bool receiveShadows);
    WorldDrawList& world() { return world_; }
    /// The soft round dot particles use when their material has no texture.
    const std::shared_ptr<Texture>& particleTexture() const { return particleTexture_; }

private:
    const Camera* camera_;
    Vec3 position_, right_, up_, forward_;
    RenderCommandList& list_;
    std::vector<MeshItem>& meshes_;
    WorldDrawList& world_;
    std::shared_ptr<Texture> particleTexture_;
    float pixelsPerUnit_ = std::numeric_limits<float>::infinity();
    bool orthographic_ = false;
};

}  // namespace engine
