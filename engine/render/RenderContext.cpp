/*
 * Turns what a renderable submits into mesh items carrying list indices, a view depth and a sort
 * key, ready for the renderer to batch. It also estimates on-screen size for choosing detail
 * levels.
 */
#include "engine/render/RenderContext.h"

#include <limits>

#include "engine/render/RenderCommandList.h"

namespace engine {

RenderContext::RenderContext(const Camera* camera, Vec3 position, Vec3 right, Vec3 up, Vec3 forward,
                             RenderCommandList& list, std::vector<MeshItem>& meshes,
                             WorldDrawList& world, std::shared_ptr<Texture> particleTexture)
    : camera_(camera),
      position_(position),
      right_(right),
      up_(up),
      forward_(forward),
      list_(list),
      meshes_(meshes),
      world_(world),
      particleTexture_(std::move(particleTexture)) {}

float RenderContext::pixelsAcross(const Aabb& box) const {
    // Extents are half sizes, hence the doubling. A diagonal of 2 units at 500 pixels per unit and
    // distance 10 covers 100 pixels.
    const float across = box.extents.length() * 2 * pixelsPerUnit_;
    if (orthographic_) return across;
    // Distance rather than depth along the view: turning the camera changes no level.
    const float distance = Vec3::distance(box.center, position_);
    return distance > 0 ? across / distance : std::numeric_limits<float>::infinity();
}

void RenderContext::addMesh(const std::shared_ptr<const Mesh>& mesh, const Mat4& model,
                            const Material& material, bool receiveShadows) {
    if (!mesh || mesh->triangleCount() == 0) return;
    MeshItem& it = meshes_.emplace_back();
    it.mesh = list_.meshIndex(mesh);
    it.texture = list_.textureIndex(material.texture);
    it.blend = material.blend;
    it.lit = material.lit;
    // An unlit material takes no shadows, so the flag is cleared to let such instances share one
    // key.
    it.receiveShadows = receiveShadows && material.lit;
    it.model = model;
    it.color = material.drawColor();
    it.uvTransform = {material.textureOffset.x, material.textureOffset.y, material.textureScale.x,
                      material.textureScale.y};
    // The matrix's translation, which is the mesh origin and not its centre, decides the depth.
    const Vec3 at{model.m[12], model.m[13], model.m[14]};
    it.depth = Vec3::dot(at - position_, forward_);
    // Batch identity: lighting, shadows, blending, texture, mesh. Instances of equal keys
    // draw in one call.
    it.key = uint64_t(it.lit) << 63 | uint64_t(it.receiveShadows) << 62 | uint64_t(it.blend) << 60 |
             (uint64_t(it.texture + 1) & 0xfffffu) << 32 | uint64_t(it.mesh);
}

}  // namespace engine
