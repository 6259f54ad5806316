/*
 * Turns a shape description into a square grid of heights and answers questions about the ground
 * from that grid. The constructor samples shapeHeight once at each grid corner; heightAt, normalAt
 * and slopeAt then read only the stored corners, so they follow the triangles and not the smooth
 * formula. In the Vec2 values used here, y stands for world z.
 */
#include "content/env/Terrain.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/math/Mathf.h"

namespace content::env {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr int kHillOctaves = 4;

// The clamp is part of the contract: callers pass ratios well outside [0, 1] and count on a flat 0
// or 1 there. The curve is level at both ends, so blends join without a crease; 0.25 gives 0.156.
float smooth(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

/// A lattice value in [0, 1].
float lattice(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps on overflow by definition, so negative coordinates are fine and
    // the same input gives the same value each time.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

float valueNoise(float x, float y, uint32_t seed) {
    // floor, not a plain cast, keeps cells even across zero: x = -0.25 lies in cell -1 at 0.75.
    const float fx0 = std::floor(x), fy0 = std::floor(y);
    const int x0 = int(fx0), y0 = int(fy0);
    const float sx = smooth(x - fx0), sy = smooth(y - fy0);
    const float a = lattice(x0, y0, seed), b = lattice(x0 + 1, y0, seed);
    const float c = lattice(x0, y0 + 1, seed), d = lattice(x0 + 1, y0 + 1, seed);
    const float top = a + (b - a) * sx, bottom = c + (d - c) * sx;
    return top + (bottom - top) * sy;
}

/// Octaves of value noise in [0, 1], each half the span and half the height of the last.
float fractal(float x, float y, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0, f = 1;
    // A factor slightly off 2 keeps the octaves' lattices from lining up, and each octave has its
    // own seed. The weights 0.5 to 0.0625 add up to 0.9375, hence the division by norm.
    for (int o = 0; o < kHillOctaves; ++o, amp *= 0.5f, f *= 2.03f) {
        sum += amp * valueNoise(x * f, y * f, seed + uint32_t(o) * 7919u);
        norm += amp;
    }
    return sum / norm;
}

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = Vec2::dot(ab, ab);
    // A segment whose ends coincide has no direction, so t stays 0 and the distance is taken to
    // the point a.
    const float t = len2 > 0 ? std::clamp(Vec2::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    return Vec2::distance(p, a + ab * t);
}

// The full depth holds up to `bed` from the course, then fades out over `bank`. With bed 2, bank 4
// and depth 3, a point 4 m away is cut by 1.5 m.
float troughCut(const TerrainTrough& t, Vec2 p) {
    if (t.course.size() < 2) return 0;
    float d = engine::mathf::kInfinity;
    for (size_t i = 0; i + 1 < t.course.size(); ++i)
        d = std::min(d, distanceToSegment(p, t.course[i], t.course[i + 1]));
    if (d <= t.bed) return t.depth;
    return t.depth * (1 - smooth((d - t.bed) / std::max(t.bank, 1e-3f)));
}

/// How far `p` lies outside the pad's edge (0 inside).
float outsidePad(const TerrainPad& pad, Vec2 p) {
    const Vec2 d = p - pad.centre;
    if (pad.shape == TerrainPad::Shape::Circle) return std::max(0.f, d.length() - pad.size.x);
    // For the other shape, size holds half extents. Past a corner both parts count, so 3 m and 4 m
    // out make 5 m and the blend rounds the corner.
    const Vec2 out{std::max(0.f, std::abs(d.x) - pad.size.x),
                   std::max(0.f, std::abs(d.y) - pad.size.y)};
    return out.length();
}

}  // namespace

Terrain::Terrain(TerrainShape shape) : shape_(std::move(shape)) {
    const TerrainShape defaults;
    // Both values are replaced together, so the cell count never mixes a default with a bad
    // number.
    if (!(std::isfinite(shape_.size) && shape_.size > 0 && std::isfinite(shape_.cell) &&
          shape_.cell > 0)) {
        shape_.size = defaults.size;
        shape_.cell = defaults.cell;
        fallback_ = "a size or cell that is not a positive number; built with the defaults";
    }
    cells_ = std::max(1, int(std::lround(shape_.size / shape_.cell)));
    if (cells_ > TerrainShape::kMaxCellsPerSide) {
        cells_ = TerrainShape::kMaxCellsPerSide;
        fallback_ = "more cells than a side holds; built coarser";
    }
    shape_.chunkCells = std::clamp(shape_.chunkCells, 1, TerrainShape::kMaxCellsPerSide);
    // The cell size is worked out again from the whole number of cells so that they fill the side
    // exactly: 100 m at 3 m a cell gives 33 cells of 3.03 m.
    cellSize_ = shape_.size / float(cells_);
    const int n = cells_ + 1;
    heights_.resize(size_t(n) * size_t(n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const float x = shape_.centre.x - halfSize() + float(i) * cellSize_,
                        z = shape_.centre.y - halfSize() + float(j) * cellSize_;
            heights_[size_t(j) * size_t(n) + size_t(i)] = shapeHeight(shape_, x, z);
        }
}

// The order matters: hills, rim, troughs, then pads. Coming last, a pad is level at its own height
// whatever lies beneath, and where pads overlap the later one wins. The small minimum widths guard
// the divisions against zero.
float Terrain::shapeHeight(const TerrainShape& s, float x, float z) {
    const float span = std::max(s.hillSpan, 1e-3f);
    // The fractal keeps mostly within [0.2, 0.8]: stretch that to the hills' height.
    float h = s.base + s.hillHeight * 1.6f * (fractal(x / span, z / span, s.seed) - 0.5f);
    // Distance to the nearest side: the rim stands at full height on the border and is gone
    // rimWidth further in.
    const float edge = 0.5f * s.size - std::max(std::abs(x - s.centre.x), std::abs(z - s.centre.y));
    h += s.rimHeight * smooth(1 - edge / std::max(s.rimWidth, 1e-3f));
    const Vec2 p{x, z};
    // The deepest cut wins instead of the sum, so crossing troughs do not dig a pit where they
    // meet.
    float cut = 0;
    for (const TerrainTrough& t : s.troughs)
        cut = std::max(cut, troughCut(t, p));
    h -= cut;
    for (const TerrainPad& pad : s.pads) {
        const float w = 1 - smooth(outsidePad(pad, p) / std::max(pad.blend, 1e-3f));
        h += (pad.height - h) * w;
    }
    return h;
}

bool Terrain::contains(float x, float z) const {
    const float half = halfSize();
    return std::abs(x - shape_.centre.x) <= half && std::abs(z - shape_.centre.y) <= half;
}

float Terrain::gridHeight(int i, int j) const {
    // Clamping lets gridNormal ask for neighbours beyond the border; they repeat the edge's
    // height.
    i = std::clamp(i, 0, cells_);
    j = std::clamp(j, 0, cells_);
    return heights_[size_t(j) * size_t(cells_ + 1) + size_t(i)];
}

Vec3 Terrain::gridPoint(int i, int j) const {
    return {shape_.centre.x - halfSize() + float(i) * cellSize_, gridHeight(i, j),
            shape_.centre.y - halfSize() + float(j) * cellSize_};
}

Vec3 Terrain::gridNormal(int i, int j) const {
    // Central differences: neighbouring chunks share the normal on their seam.
    const float dx = gridHeight(i + 1, j) - gridHeight(i - 1, j);
    const float dz = gridHeight(i, j + 1) - gridHeight(i, j - 1);
    return Vec3{-dx, 2 * cellSize_, -dz}.normalized();
}

namespace {
/// The cell under (x, z) and the point's place in it, [0, 1] each way.
struct CellPoint {
    int i, j;
    float u, v;
};
CellPoint locate(float x, float z, const Vec2& centre, float half, float cell, int cells) {
    x -= centre.x;
    z -= centre.y;
    const float fx = std::clamp((x + half) / cell, 0.f, float(cells));
    const float fz = std::clamp((z + half) / cell, 0.f, float(cells));
    // The far edge belongs to the last cell: with 10 cells, fx = 10 gives i = 9 and u = 1, so
    // corner i + 1 still exists. Points outside are pulled to the edge. Callers must rule out NaN
    // first, as its cast to int is undefined.
    const int i = std::min(int(fx), cells - 1), j = std::min(int(fz), cells - 1);
    return {i, j, fx - float(i), fz - float(j)};
}
}  // namespace

float Terrain::heightAt(float x, float z) const {
    if (!std::isfinite(x) || !std::isfinite(z)) return shape_.base;
    const CellPoint c = locate(x, z, shape_.centre, halfSize(), cellSize_, cells_);
    const float h00 = gridHeight(c.i, c.j), h10 = gridHeight(c.i + 1, c.j);
    const float h01 = gridHeight(c.i, c.j + 1), h11 = gridHeight(c.i + 1, c.j + 1);
    // Each cell is split along its (0,0)-(1,1) diagonal, as the mesh is.
    if (c.u >= c.v) return h00 + c.u * (h10 - h00) + c.v * (h11 - h10);
    // The other triangle goes up z first, then along x. On the diagonal both formulas give the
    // same height, so there is no step between them.
    return h00 + c.v * (h01 - h00) + c.u * (h11 - h01);
}

Vec3 Terrain::onGround(float x, float z, float lift) const {
    return {x, heightAt(x, z) + lift, z};
}

Vec3 Terrain::normalAt(float x, float z) const {
    if (!std::isfinite(x) || !std::isfinite(z)) return Vec3::up();
    const CellPoint c = locate(x, z, shape_.centre, halfSize(), cellSize_, cells_);
    const float h00 = gridHeight(c.i, c.j), h10 = gridHeight(c.i + 1, c.j);
    const float h01 = gridHeight(c.i, c.j + 1), h11 = gridHeight(c.i + 1, c.j + 1);
    const bool lower = c.u >= c.v;
    // These are the rises along the edges of the triangle heightAt uses, over one cell, so the
    // normal is constant within a triangle, unlike the blended gridNormal.
    const float dx = lower ? h10 - h00 : h11 - h01, dz = lower ? h11 - h10 : h01 - h00;
    return Vec3{-dx, cellSize_, -dz}.normalized();
}

float Terrain::slopeAt(float x, float z) const {
    // Degrees from level. Rounding can push a unit normal's y just past 1, where acos would give
    // NaN.
    return std::acos(std::clamp(normalAt(x, z).y, -1.f, 1.f)) * engine::mathf::kRad2Deg;
}

}  // namespace content::env
