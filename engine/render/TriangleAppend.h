// Appending caller-made triangles to a draw list's vertex and index arrays: only whole
// triangles whose three corners exist are kept, so bad input cannot index past the vertices.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::draw {

/// How many of the triangles of `indices` (three at a time) name existing vertices.
inline size_t validTriangles(size_t vertexCount, const std::vector<uint32_t>& indices) {
    size_t n = 0;
    for (size_t t = 0; t + 3 <= indices.size(); t += 3)
        n += indices[t] < vertexCount && indices[t + 1] < vertexCount &&
             indices[t + 2] < vertexCount;
    return n;
}

/// Appends `verts` and the valid triangles of `indices` (offset past the vertices already in
/// `outVerts`); returns the number of indices added.
template <class V>
uint32_t appendTriangles(const std::vector<V>& verts, const std::vector<uint32_t>& indices,
                         std::vector<V>& outVerts, std::vector<uint32_t>& outIndices) {
    const auto base = uint32_t(outVerts.size());
    const size_t before = outIndices.size();
    for (size_t t = 0; t + 3 <= indices.size(); t += 3)
        if (indices[t] < verts.size() && indices[t + 1] < verts.size() &&
            indices[t + 2] < verts.size())
            for (size_t k = 0; k < 3; ++k)
                outIndices.push_back(base + indices[t + k]);
    outVerts.insert(outVerts.end(), verts.begin(), verts.end());
    return uint32_t(outIndices.size() - before);
}

}  // namespace engine::draw
