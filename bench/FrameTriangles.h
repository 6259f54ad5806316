// Triangle counts of a recorded frame, for the scene benchmarks' counters.
#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/RenderCommandList.h"

namespace bench {

/// Triangles of the batches of one span of the frame's batches.
inline double triangles(const engine::RenderCommandList& f, engine::Span span) {
    double n = 0;
    for (uint32_t i = span.first; i < span.first + span.count && i < f.meshBatches.size(); ++i) {
        const engine::MeshBatch& b = f.meshBatches[i];
        if (b.mesh < f.meshes.size() && f.meshes[b.mesh])
            n += double(f.meshes[b.mesh]->triangleCount()) * double(b.instances.count);
    }
    return n;
}

}  // namespace bench
