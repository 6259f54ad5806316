// NavWorld: debug drawing of the loaded mesh as coloured segments.
#include "engine/nav/NavDetour.h"
#include "engine/nav/NavWorld.h"
#include "engine/render/DebugLine.h"

namespace engine {

using namespace navdetail;

namespace {

constexpr float kLift = 0.05f;  // m above the polygons, so lines do not sink into the floor
constexpr Color kBorderColor{0.9f, 0.2f, 0.2f, 1};
constexpr Color kInnerColor{0.2f, 0.5f, 1.0f, 0.5f};
constexpr Color kLinkColor{1.0f, 0.85f, 0.1f, 1};

/// True when edge `j` of the polygon leads to another polygon (inside or across tiles).
bool edgeConnected(const dtMeshTile& tile, const dtPoly& poly, int j) {
    if (!(poly.neis[j] & DT_EXT_LINK)) return poly.neis[j] != 0;
    for (unsigned k = poly.firstLink; k != DT_NULL_LINK; k = tile.links[k].next)
        if (tile.links[k].edge == j) return true;
    return false;
}

}  // namespace

void NavWorld::debugLines(std::vector<DebugLine>& out) const {
    const dtNavMesh* nav = mesh();
    if (!debugDraw_ || !nav) return;
    const Vec3 lift{0, kLift, 0};
    for (int t = 0; t < nav->getMaxTiles(); ++t) {
        const dtMeshTile* tile = nav->getTile(t);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            auto vert = [&](int k) { return toVec(&tile->verts[poly.verts[k] * 3]) + lift; };
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) {
                out.push_back({vert(0), vert(1), kLinkColor});
                continue;
            }
            for (int j = 0; j < poly.vertCount; ++j) {
                const bool inner = edgeConnected(*tile, poly, j);
                // Inner edges are shared: draw each once, from its lower-numbered side.
                if (inner && !(poly.neis[j] & DT_EXT_LINK) && poly.neis[j] - 1 < i) continue;
                out.push_back(
                    {vert(j), vert((j + 1) % poly.vertCount), inner ? kInnerColor : kBorderColor});
            }
        }
    }
}

}  // namespace engine
