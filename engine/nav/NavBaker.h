// Turns world-space triangle soups and off-mesh links into navigation-mesh tiles (Recast),
// ready to load into a Detour mesh; plain data in, plain data out.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math/Mat4.h"
#include "engine/core/math/Vec.h"
#include "engine/nav/NavArea.h"

namespace engine {

class Log;

/// How a mesh is baked. The defaults suit human-size agents.
struct NavBakeSettings {
    float cellSize = 0.3f;           ///< m, horizontal voxel size [> 0]
    float cellHeight = 0.2f;         ///< m, vertical voxel size [> 0]
    float agentRadius = 0.4f;        ///< m; the mesh keeps this far from walls [>= 0]
    float agentHeight = 1.8f;        ///< m; lower clearances are not walkable [> 0]
    float agentMaxClimb = 0.4f;      ///< m; higher steps are not climbed [>= 0]
    float agentMaxSlope = 45.0f;     ///< degrees; steeper surfaces are not walkable [0, 90)
    int tileSize = 128;              ///< cells along a tile side [16, 1024]
    float regionMinSize = 8;         ///< cells along a side; smaller islands are dropped
    float regionMergeSize = 20;      ///< cells along a side; smaller regions merge
    float edgeMaxLength = 12;        ///< m; longer border edges are split (0: never)
    float edgeMaxError = 1.3f;       ///< cells; how far a simplified border may stray
    float detailSampleDistance = 6;  ///< cells; below 1 the height detail is off
    float detailSampleMaxError = 1;  ///< cell heights
    /// Worker threads for the tiles; 0: one per core, at most NavBaker::kMaxThreads. The
    /// result does not depend on it.
    unsigned threads = 0;
};

/// An off-mesh link for the bake: two points the agent may cross between.
struct NavLinkInput {
    Vec3 start, end;   ///< world space, m; within the max climb above the mesh
    float radius = 1;  ///< m; how far from each point the mesh may be
    bool bidirectional = true;
    NavArea area = NavArea::Walkable;  ///< NotWalkable links are baked closed
    uint32_t userId = 0;               ///< handed back by Detour for the crossing agent
};

/// Everything a bake reads: triangles (either winding) with their areas, and links.
struct NavBakeInput {
    std::vector<Vec3> vertices;  ///< world space, m
    std::vector<int> indices;    ///< three per triangle
    std::vector<NavArea> areas;  ///< one per triangle
    std::vector<NavLinkInput> links;

    /// Appends triangles, moved into world space by `toWorld` when given. Indices out of
    /// range drop their triangle; a trailing partial triangle is ignored.
    void addTriangles(std::span<const Vec3> verts, std::span<const int> tris, NavArea area,
                      const Mat4* toWorld = nullptr);
    size_t triangleCount() const { return areas.size(); }
    /// FNV-1a over the triangles, areas and links: equal inputs give equal hashes.
    uint64_t hash() const;
};

/// The baked tiles, each a Detour tile blob, with what a Detour mesh needs to hold them.
struct NavMeshData {
    Vec3 origin;              ///< m, corner of tile (0, 0)
    float tileWidth = 0;      ///< m, along X and Z
    int maxTiles = 0;         ///< power of two
    int maxPolysPerTile = 0;  ///< power of two
    std::vector<std::vector<unsigned char>> tiles;
    int polygonCount = 0;  ///< walkable polygons of every tile, links excluded

    bool empty() const { return tiles.empty(); }
};

/// Milliseconds spent in each stage of the last bake (summed over tiles and threads).
struct NavBakeTimings {
    double totalMs = 0;      ///< wall clock of the whole bake
    double rasterizeMs = 0;  ///< triangles into voxels, span filters
    double regionsMs = 0;    ///< compact field, erosion, distance field, regions
    double contoursMs = 0;
    double polyMeshMs = 0;
    double detailMs = 0;
    double detourMs = 0;  ///< Detour tile data
};

class NavBaker {
public:
    /// Detour ids are 32 bits: tile and polygon bits together may not exceed this.
    static constexpr int kMaxTileAndPolyBits = 22;
    static constexpr int kMaxVertsPerPoly = 6;
    static constexpr unsigned kMaxThreads = 8;  ///< worker threads of one bake

    /// Bakes `input`; an input without walkable triangles gives an empty mesh. Bad settings
    /// are replaced by the defaults with a log line.
    static NavMeshData bake(const NavBakeInput& input, const NavBakeSettings& settings, Log& log,
                            NavBakeTimings* timings = nullptr);
    /// `settings` with every out-of-range value replaced by its default; `changed` tells.
    static NavBakeSettings sanitized(const NavBakeSettings& settings, bool& changed);
    /// Hash of the settings, to key cached bakes together with the input hash.
    static uint64_t hash(const NavBakeSettings& settings);
};

}  // namespace engine
