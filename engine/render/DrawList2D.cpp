/*
 * Collects 2D triangles into shared vertex and index buffers, plus a list of commands that each
 * cover one run of indices with one texture and clip. Both add methods drop what cannot show, ask
 * commandFor for a command, append their geometry and then raise its indexCount.
 */
#include "engine/render/DrawList2D.h"

#include <algorithm>
#include <cmath>

#include "engine/render/TriangleAppend.h"

namespace engine {

namespace {

bool clipsEverything(const ClipRect& c) {
    // Written as a negated comparison so that a NaN size also counts as empty.
    return !(c.width > 0) || !(c.height > 0);
}

bool sameClip(const ClipRect& a, const ClipRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace

DrawCommand2D& DrawList2D::commandFor(const std::shared_ptr<Texture>& texture,
                                      const ClipRect& clip) {
    if (!commands_.empty()) {
        DrawCommand2D& last = commands_.back();
        // Only the last command may grow, which preserves the drawing order: textures A, B, A make
        // three commands. Its run must also end where the next index will go.
        if (last.texture == texture && sameClip(last.clip, clip) &&
            last.firstIndex + last.indexCount == indices_.size())
            return last;
    }
    DrawCommand2D& c = commands_.emplace_back();
    c.texture = texture;
    c.firstIndex = uint32_t(indices_.size());
    c.clip = clip;
    return c;
}

void DrawList2D::addQuad(const std::shared_ptr<Texture>& texture, Vec2 p0, Vec2 p1, Vec2 uv0,
                         Vec2 uv1, const Color& color, const ClipRect& clip) {
    if (clipsEverything(clip) || !finite(p0) || !finite(p1)) return;
    // Only the corners are sorted, not the uvs, so uv0 stays at the top left whichever way round
    // p0 and p1 come.
    const float x0 = std::min(p0.x, p1.x), x1 = std::max(p0.x, p1.x);
    const float y0 = std::min(p0.y, p1.y), y1 = std::max(p0.y, p1.y);
    if (x1 <= x0 || y1 <= y0) return;  // nothing to cover
    DrawCommand2D& c = commandFor(texture, clip);
    // Taken before the vertices are added, as the indices count from it: base 8 gives 8 9 10 and 8
    // 10 11.
    const auto base = uint32_t(vertices_.size());
    // Top left, top right, bottom right, bottom left: uv0 is the top left of the image.
    vertices_.push_back({{x0, y1}, {uv0.x, uv0.y}, color});
    vertices_.push_back({{x1, y1}, {uv1.x, uv0.y}, color});
    vertices_.push_back({{x1, y0}, {uv1.x, uv1.y}, color});
    vertices_.push_back({{x0, y0}, {uv0.x, uv1.y}, color});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices_.push_back(base + i);
    c.indexCount += 6;
}

void DrawList2D::addTriangles(const std::shared_ptr<Texture>& texture,
                              const std::vector<Vertex2D>& verts,
                              const std::vector<uint32_t>& indices, const ClipRect& clip) {
    // Tested before commandFor, so that input without a valid triangle leaves no empty command
    // behind.
    if (clipsEverything(clip) || draw::validTriangles(verts.size(), indices) == 0) return;
    DrawCommand2D& c = commandFor(texture, clip);
    c.indexCount += draw::appendTriangles(verts, indices, vertices_, indices_);
}

void DrawList2D::clear() {
    // The three go together, since commands hold positions in the index buffer and indices hold
    // positions in the vertex buffer.
    vertices_.clear();
    indices_.clear();
    commands_.clear();
}

}  // namespace engine
