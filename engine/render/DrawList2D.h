// Screen-space triangles for the UI and full-screen overlays, drawn over the 3D view in the
// order they were added. Coordinates are pixels with the origin at the bottom left.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/Vec.h"
#include "engine/render/Texture.h"

namespace engine {

struct Vertex2D {
    Vec2 position;  ///< pixels, origin bottom left
    Vec2 uv;        ///< 0..1, v = 0 at the top row of the texture
    Color color;
};

/// Pixels in screen space; width or height of 0 or less clips everything.
struct ClipRect {
    float x = 0, y = 0, width = 1e9f, height = 1e9f;
};

struct DrawCommand2D {
    std::shared_ptr<Texture> texture;  ///< null: untextured (white)
    uint32_t firstIndex = 0, indexCount = 0;
    ClipRect clip;
};

class DrawList2D {
public:
    /// An axis-aligned quad from (x0, y0) to (x1, y1) with uv from uv0 (top left) to uv1.
    void addQuad(const std::shared_ptr<Texture>& texture, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1,
                 const Color& color, const ClipRect& clip = {});
    /// Any triangles; indices are relative to the first of `verts`.
    void addTriangles(const std::shared_ptr<Texture>& texture, const std::vector<Vertex2D>& verts,
                      const std::vector<uint32_t>& indices, const ClipRect& clip = {});
    void clear();
    bool empty() const { return commands_.empty(); }

    const std::vector<Vertex2D>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<DrawCommand2D>& commands() const { return commands_; }

private:
    /// Extends the last command when texture and clip match, so quads batch.
    DrawCommand2D& commandFor(const std::shared_ptr<Texture>& texture, const ClipRect& clip);
    std::vector<Vertex2D> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<DrawCommand2D> commands_;
};

}  // namespace engine
