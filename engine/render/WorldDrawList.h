// Textured, blended triangles in world space that a module hands the renderer for one camera
// and one frame (3D text meshes, particles, lines and trails).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/Vec.h"
#include "engine/render/BlendMode.h"
#include "engine/render/Texture.h"

namespace engine {

struct Vertex3D {
    Vec3 position;  ///< world space, scene units
    Vec2 uv;        ///< 0..1, v = 0 at the top row of the texture
    Color color;
};

struct WorldCommand {
    std::shared_ptr<Texture> texture;  ///< null: untextured (white)
    BlendMode blend = BlendMode::Transparent;
    uint32_t firstIndex = 0, indexCount = 0;
};

class WorldDrawList {
public:
    /// Any triangles; indices are relative to the first of `verts`; triangles that name a
    /// missing vertex are dropped.
    void addTriangles(const std::shared_ptr<Texture>& texture, const std::vector<Vertex3D>& verts,
                      const std::vector<uint32_t>& indices,
                      BlendMode blend = BlendMode::Transparent);
    /// A quad from its corners in order top left, top right, bottom right, bottom left, with
    /// uv from uv0 (top left) to uv1 (bottom right).
    void addQuad(const std::shared_ptr<Texture>& texture, const Vec3 corners[4], Vec2 uv0, Vec2 uv1,
                 const Color& color, BlendMode blend = BlendMode::Transparent);
    /// The next triangles start a command of their own, so that the renderer sorts them
    /// apart from the ones before (one command per particle system, per text).
    void breakBatch() { broken_ = true; }
    void clear();
    bool empty() const { return commands_.empty(); }

    const std::vector<Vertex3D>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<WorldCommand>& commands() const { return commands_; }

private:
    /// Extends the last command when texture and blend match and no break was asked for.
    WorldCommand& commandFor(const std::shared_ptr<Texture>& texture, BlendMode blend);
    std::vector<Vertex3D> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<WorldCommand> commands_;
    bool broken_ = false;
};

}  // namespace engine
