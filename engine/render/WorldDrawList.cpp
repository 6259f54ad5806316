#include "engine/render/WorldDrawList.h"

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
    auto valid = [&](size_t t) {
        return indices[t] < verts.size() && indices[t + 1] < verts.size() &&
               indices[t + 2] < verts.size();
    };
    size_t triangles = 0;
    for (size_t t = 0; t + 3 <= indices.size(); t += 3)
        triangles += valid(t) ? 1 : 0;
    if (triangles == 0) return;
    WorldCommand& c = commandFor(texture, blend);
    const auto base = uint32_t(vertices_.size());
    for (size_t t = 0; t + 3 <= indices.size(); t += 3)
        if (valid(t))
            for (size_t k = 0; k < 3; ++k)
                indices_.push_back(base + indices[t + k]);
    vertices_.insert(vertices_.end(), verts.begin(), verts.end());
    c.indexCount += uint32_t(triangles * 3);
}

void WorldDrawList::addQuad(const std::shared_ptr<Texture>& texture, const Vec3 corners[4],
                            Vec2 uv0, Vec2 uv1, const Color& color, BlendMode blend) {
    WorldCommand& c = commandFor(texture, blend);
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
