// Terrain: a square height field about a centre point, sampled on a grid from noise
// hills, valleys and river beds cut along courses, and flat pads eased into the ground
// around them. It builds the ground's mesh in chunks (so the renderer culls what the camera
// does not see), one mesh collider a chunk, the whole marked navigation-static, and answers
// the height of that mesh anywhere, so that content can stand things on the ground.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math/Vec.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content::env {

/// A flat pad: inside it the ground is at `height`, and over `blend` m beyond its edge the
/// ground eases back to the hills.
struct TerrainPad {
    enum class Shape { Circle, Rectangle };
    Shape shape = Shape::Circle;
    engine::Vec2 centre;        ///< m, world x and z
    engine::Vec2 size{10, 10};  ///< m; a circle's radius is size.x, a rectangle's half sizes
    float height = 0;           ///< m
    float blend = 12;           ///< m [> 0]
};

/// A trough cut along a course of points (world x and z): `depth` m deep across a bed `bed`
/// m to each side of the course, rising smoothly to the ground over `bank` m more. A valley
/// is wide banks and no bed; a river bed is a flat bed between short, steep banks.
struct TerrainTrough {
    std::vector<engine::Vec2> course;  ///< m; two points at least, else the trough is skipped
    float depth = 6;                   ///< m
    float bed = 0;                     ///< m to each side [>= 0]
    float bank = 30;                   ///< m [> 0]
};

struct TerrainShape {
    static constexpr int kMaxCellsPerSide = 1024;  ///< grid cells along a side

    float size = 300;       ///< m along each side [> 0]
    engine::Vec2 centre;    ///< m, world x and z of the middle
    float cell = 2;         ///< m between grid vertices [> 0]; a whole number of cells a side
    int chunkCells = 25;    ///< cells along a chunk's side [1, kMaxCellsPerSide]
    uint32_t seed = 1;      ///< of the hills' noise
    float base = 0;         ///< m, the ground's mean height
    float hillHeight = 12;  ///< m from the lowest hollow to the highest top
    float hillSpan = 110;   ///< m, the width of the largest hills [> 0]
    float rimHeight = 0;    ///< m the ground rises towards the edges, closing the view
    float rimWidth = 40;    ///< m from the edge over which it rises [> 0]
    std::vector<TerrainTrough> troughs;
    std::vector<TerrainPad> pads;  ///< applied last, in order: a later pad wins where they meet
};

/// Ground colours by height and slope, baked into the vertex colours: sand low down (a river's
/// banks), grass on level ground, bare dirt on slopes.
struct TerrainColors {
    engine::Color grass{0.42f, 0.53f, 0.27f, 1};
    engine::Color dryGrass{0.56f, 0.58f, 0.33f, 1};  ///< mixed in patches by noise
    engine::Color dirt{0.5f, 0.42f, 0.31f, 1};
    engine::Color sand{0.74f, 0.68f, 0.52f, 1};
    float sandBelow = -100;              ///< m; sand up to this height, easing over 1 m
    float dirtFrom = 14, dirtFull = 30;  ///< degrees of slope
    float textureTile = 6;               ///< m one tile of the ground texture covers
};

class Terrain {
public:
    /// Samples the grid. A bad size or cell (not finite, not above 0) falls back to the
    /// defaults, and a grid finer than kMaxCellsPerSide is coarsened, with one log line each
    /// when the terrain is built.
    explicit Terrain(TerrainShape shape);

    const TerrainShape& shape() const { return shape_; }
    int cellsPerSide() const { return cells_; }
    float cell() const { return cellSize_; }
    float halfSize() const { return 0.5f * float(cells_) * cellSize_; }
    bool contains(float x, float z) const;

    /// The height of the built mesh at world (x, z): the grid's triangles interpolated, so a
    /// point placed at it stands on the collider and the drawn ground. Off the terrain, the
    /// height at the nearest edge.
    float heightAt(float x, float z) const;
    /// (x, heightAt(x, z) + lift, z).
    engine::Vec3 onGround(float x, float z, float lift = 0) const;
    /// The normal of the mesh triangle under (x, z), and its slope in degrees.
    engine::Vec3 normalAt(float x, float z) const;
    float slopeAt(float x, float z) const;
    /// The unsampled shape: hills, troughs and pads at any point.
    static float shapeHeight(const TerrainShape& shape, float x, float z);

    /// "Terrain" with the chunks "Chunk <i>,<j>" under it, each drawn with the ground texture
    /// and tagged "Grass" for footsteps and hits, each with its mesh collider; the whole
    /// navigation-static.
    engine::GameObject& build(engine::Scene& scene, const TerrainColors& colors = {}) const;

private:
    float gridHeight(int i, int j) const;  ///< clamped to the grid
    engine::Vec3 gridPoint(int i, int j) const;
    engine::Vec3 gridNormal(int i, int j) const;

    TerrainShape shape_;
    int cells_ = 0;
    float cellSize_ = 0;
    std::vector<float> heights_;      ///< (cells_ + 1)^2, row by row along +z
    const char* fallback_ = nullptr;  ///< what the constructor corrected, logged on build
};

}  // namespace content::env
