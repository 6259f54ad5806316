/*
 * Gathers triangles into one shared vertex array and one index array, and divides the indices into
 * commands by texture and blend mode. Both add methods call commandFor before appending, because a
 * new command takes the current index count as its firstIndex. Only the last command can grow,
 * which keeps each command's indices contiguous and in the order they were added.
 */
#include "engine/render/WorldDrawList.h"

#include "engine/render/TriangleAppend.h"

namespace engine {

WorldCommand& WorldDrawList::commandFor(const std::shared_ptr<Texture>& texture, BlendMode blend) {
    if (!broken_ && !commands_.empty()) {
        WorldCommand& last = commands_.back();
        if (last.texture == texture && last.blend == blend) return last;
    }
    broken_ = false;
    WorldCommand& c = commands_.emplace_back();
    c.texture = texture;
    c.blend = blend;
    c.firstIndex = uint32_t(indices_.size());
    return c;
}

void WorldDrawList::addTriangles(const std::shared_ptr<Texture>& texture,
                                 const std::vector<Vertex3D>& verts,
                                 const std::vector<uint32_t>& indices, BlendMode blend) {
    // Checked before commandFor, so a batch with no valid triangle neither leaves an empty command
    // nor uses up a pending break.
    if (draw::validTriangles(verts.size(), indices) == 0) return;
    WorldCommand& c = commandFor(texture, blend);
    c.indexCount += draw::appendTriangles(verts, indices, vertices_, indices_);
}

void WorldDrawList::addQuad(const std::shared_ptr<Texture>& texture, const Vec3 corners[4],
                            Vec2 uv0, Vec2 uv1, const Color& color, BlendMode blend) {
    WorldCommand& c = commandFor(texture, blend);
    // Indices count from the start of the shared array: after 8 vertices, a quad adds 8, 9, 10, 8,
    // 10, 11.
    const auto base = uint32_t(vertices_.size());
    vertices_.push_back({corners[0], {uv0.x, uv0.y}, color});
    vertices_.push_back({corners[1], {uv1.x, uv0.y}, color});
    vertices_.push_back({corners[2], {uv1.x, uv1.y}, color});
    vertices_.push_back({corners[3], {uv0.x, uv1.y}, color});
    // Clockwise as seen from the front, like every mesh of the engine.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices_.push_back(base + i);
    c.indexCount += 6;
}

void WorldDrawList::clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    broken_ = false;
}

}  // namespace engine
