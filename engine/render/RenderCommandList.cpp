/*
 * Empties a frame for reuse and hands out indices for the meshes and textures it refers to. The
 * same pointer gets the same index until clear(), and the list shares ownership meanwhile.
 */
#include "engine/render/RenderCommandList.h"

namespace engine {

void RenderCommandList::clear() {
    shadow = {};
    passes.clear();
    meshBatches.clear();
    instances.clear();
    worldBatches.clear();
    worldVertices.clear();
    worldIndices.clear();
    blendedDraws.clear();
    lineVertices.clear();
    lights.clear();
    overlay.clear();
    meshes.clear();
    textures.clear();
    meshLookup_.clear();
    textureLookup_.clear();
    // A remembered mesh would return last frame's index once the new list had grown past it.
    lastMesh_ = nullptr;
}

uint32_t RenderCommandList::meshIndex(const std::shared_ptr<const Mesh>& mesh) {
    // Models of several parts ask for the same few meshes in runs: the last answer first.
    if (mesh.get() == lastMesh_ && lastMeshIndex_ < meshes.size()) return lastMeshIndex_;
    // The size before insertion is the new entry's index, so the push must follow at once.
    auto [it, added] = meshLookup_.try_emplace(mesh.get(), uint32_t(meshes.size()));
    if (added) meshes.push_back(mesh);
    lastMesh_ = mesh.get();
    lastMeshIndex_ = it->second;
    return it->second;
}

int32_t RenderCommandList::textureIndex(const std::shared_ptr<Texture>& texture) {
    if (!texture) return -1;
    auto [it, added] = textureLookup_.try_emplace(texture.get(), int32_t(textures.size()));
    if (added) textures.push_back(texture);
    return it->second;
}

size_t RenderCommandList::drawCallCount() const {
    // Shadow batches lie in meshBatches and count too.
    size_t n = meshBatches.size() + worldBatches.size() + overlay.commands().size();
    for (const CameraPass& p : passes)
        n += p.lines.count > 0 ? 1 : 0;
    return n;
}

}  // namespace engine
