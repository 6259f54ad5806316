#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "engine/core/math/Mathf.h"

namespace engine {

namespace {

constexpr int kPlaneCells = 10;  ///< per side of the plane
constexpr float kDegenerateArea = 1e-12f;

/// A level of detail of the round primitives. Each next level draws below the pixels across
/// (of the box's diagonal) of the one before, where its silhouette, polygons of fewer sides,
/// strays under a pixel from the round one.
struct Detail {
    int segments;     ///< around the Y axis
    int sphereRings;  ///< pole to pole
    int capRings;     ///< per capsule hemisphere
    float nextBelow;  ///< pixels across under which the next level draws; 0: the last
};
constexpr Detail kDetail[] = {{24, 16, 8, 48}, {12, 8, 4, 16}, {6, 4, 2, 0}};
constexpr int kLevels = int(std::size(kDetail));

/// Collects vertices and triangles; each triangle is turned to face along its vertices'
/// normals (clockwise seen from the front), so builders need not mind the order.
struct Builder {
    int segments = kDetail[0].segments;  ///< of every surface of revolution
    std::vector<Vec3> p, n;
    std::vector<Vec2> uv;
    std::vector<uint32_t> idx;

    uint32_t vertex(const Vec3& pos, const Vec3& nor, Vec2 t) {
        p.push_back(pos);
        n.push_back(nor);
        uv.push_back(t);
        return uint32_t(p.size() - 1);
    }
    void tri(uint32_t a, uint32_t b, uint32_t c) {
        Vec3 face = Vec3::cross(p[b] - p[a], p[c] - p[a]);
        if (face.sqrLength() < kDegenerateArea) return;
        if (Vec3::dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    }
    /// Corners in order around the quad.
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        tri(a, b, c);
        tri(a, c, d);
    }
    /// A flat face of the given size centred at `c`, seen from along `normal`, with `up`
    /// pointing to the top row of its texture.
    void face(const Vec3& c, const Vec3& normal, const Vec3& up, float w, float h, int cells) {
        const Vec3 right = Vec3::cross(up, -normal);
        const auto base = uint32_t(p.size());
        for (int j = 0; j <= cells; ++j)
            for (int i = 0; i <= cells; ++i) {
                float u = float(i) / float(cells), v = float(j) / float(cells);
                vertex(c + right * ((u - 0.5f) * w) + up * ((0.5f - v) * h), normal, {u, v});
            }
        const auto row = uint32_t(cells + 1);
        for (uint32_t j = 0; j < uint32_t(cells); ++j)
            for (uint32_t i = 0; i < uint32_t(cells); ++i) {
                uint32_t a = base + j * row + i;
                quad(a, a + 1, a + row + 1, a + row);
            }
    }
    /// Rings of a surface of revolution about Y joined into bands; each ring has
    /// `segments` + 1 vertices (the seam is doubled for its uvs).
    void bands(const std::vector<std::pair<float, float>>& ringLatOffset, float radius) {
        const auto base = uint32_t(p.size());
        const size_t rings = ringLatOffset.size();
        for (size_t i = 0; i < rings; ++i) {
            auto [lat, offset] = ringLatOffset[i];
            float cl = std::cos(lat * mathf::kDeg2Rad), sl = std::sin(lat * mathf::kDeg2Rad);
            for (int j = 0; j <= segments; ++j) {
                float lon = 360.0f * float(j) / segments * mathf::kDeg2Rad;
                Vec3 nor{cl * std::sin(lon), sl, cl * std::cos(lon)};
                vertex(nor * radius + Vec3{0, offset, 0}, nor,
                       {float(j) / segments, float(i) / float(rings - 1)});
            }
        }
        const auto row = uint32_t(segments + 1);
        for (uint32_t i = 0; i + 1 < uint32_t(rings); ++i)
            for (uint32_t j = 0; j < uint32_t(segments); ++j) {
                uint32_t a = base + i * row + j;
                quad(a, a + 1, a + row + 1, a + row);
            }
    }
    /// A disc of radius r at height y facing +Y (up) or -Y.
    void disc(float y, float r, bool up) {
        const Vec3 nor{0, up ? 1.0f : -1.0f, 0};
        uint32_t centre = vertex({0, y, 0}, nor, {0.5f, 0.5f});
        const auto first = uint32_t(p.size());
        for (int j = 0; j <= segments; ++j) {
            float lon = 360.0f * float(j) / segments * mathf::kDeg2Rad;
            float s = std::sin(lon), c = std::cos(lon);
            vertex({s * r, y, c * r}, nor, {0.5f + s * 0.5f, 0.5f - c * 0.5f});
        }
        for (uint32_t j = 0; j < uint32_t(segments); ++j)
            tri(centre, first + j, first + j + 1);
    }
};

std::shared_ptr<Mesh> fromBuilder(Builder& b) {
    auto m = std::make_shared<Mesh>();
    m->set(std::move(b.p), std::move(b.idx), std::move(b.n), {}, std::move(b.uv));
    return m;
}

}  // namespace

size_t Mesh::set(std::vector<Vec3> positions, std::vector<uint32_t> indices,
                 std::vector<Vec3> normals, std::vector<Color> colors, std::vector<Vec2> uvs) {
    if (positions.size() > kMaxVertices) positions.resize(kMaxVertices);
    const size_t n = positions.size();
    size_t dropped = indices.size() % 3;
    indices.resize(indices.size() - dropped);
    dropped = dropped ? 1 : 0;  // a trailing partial triangle counts as one
    std::vector<uint32_t> kept;
    kept.reserve(indices.size());
    for (size_t t = 0; t < indices.size(); t += 3) {
        if (indices[t] >= n || indices[t + 1] >= n || indices[t + 2] >= n) {
            ++dropped;
            continue;
        }
        kept.insert(kept.end(), {indices[t], indices[t + 1], indices[t + 2]});
    }
    positions_ = std::move(positions);
    indices_ = std::move(kept);
    coarser_.reset();  // new geometry: copies of the old one no longer stand for it
    coarserBelow_ = 0;
    const bool computeNormals = normals.size() < n;
    normals_ = std::move(normals);
    normals_.resize(n);
    colors_ = std::move(colors);
    colors_.resize(n, Color::white());
    uvs_ = std::move(uvs);
    uvs_.resize(n);
    if (computeNormals) recalculateNormals();
    finish();
    return dropped;
}

void Mesh::recalculateNormals() {
    normals_.assign(positions_.size(), Vec3::zero());
    for (size_t t = 0; t + 3 <= indices_.size(); t += 3) {
        uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
        // Clockwise front faces: this cross product points out of the front, its length
        // twice the area, so larger faces weigh more.
        Vec3 face = Vec3::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
        normals_[a] += face;
        normals_[b] += face;
        normals_[c] += face;
    }
    for (Vec3& v : normals_) {
        Vec3 u = v.normalized();
        v = u.sqrLength() > 0 ? u : Vec3::up();
    }
    ++version_;
}

void Mesh::finish() {
    if (positions_.empty()) {
        bounds_ = Aabb();
    } else {
        Vec3 lo = positions_[0], hi = positions_[0];
        for (const Vec3& v : positions_) {
            lo = Vec3::min(lo, v);
            hi = Vec3::max(hi, v);
        }
        bounds_ = Aabb::fromMinMax(lo, hi);
    }
    ++version_;
}

std::shared_ptr<Mesh> Mesh::build(PrimitiveType type) {
    return build(type, 0);
}

std::shared_ptr<Mesh> Mesh::build(PrimitiveType type, int level) {
    const Detail& d = kDetail[std::clamp(level, 0, kLevels - 1)];
    Builder b;
    b.segments = d.segments;
    switch (type) {
        case PrimitiveType::Box: {
            const std::array<std::pair<Vec3, Vec3>, 6> faces = {{
                {Vec3::back(), Vec3::up()},
                {Vec3::forward(), Vec3::up()},
                {Vec3::right(), Vec3::up()},
                {Vec3::left(), Vec3::up()},
                {Vec3::up(), Vec3::forward()},
                {Vec3::down(), Vec3::back()},
            }};
            for (const auto& [normal, up] : faces)
                b.face(normal * 0.5f, normal, up, 1, 1, 1);
            break;
        }
        case PrimitiveType::Plane:
            b.face(Vec3::zero(), Vec3::up(), Vec3::forward(), 10, 10, kPlaneCells);
            break;
        case PrimitiveType::Quad:
            b.face(Vec3::zero(), Vec3::back(), Vec3::up(), 1, 1, 1);
            break;
        case PrimitiveType::Sphere: {
            std::vector<std::pair<float, float>> rings;
            for (int i = 0; i <= d.sphereRings; ++i)
                rings.emplace_back(90.0f - 180.0f * float(i) / float(d.sphereRings), 0.0f);
            b.bands(rings, 0.5f);
            break;
        }
        case PrimitiveType::Capsule: {
            std::vector<std::pair<float, float>> rings;
            for (int i = 0; i <= d.capRings; ++i)
                rings.emplace_back(90.0f - 90.0f * float(i) / float(d.capRings), 0.5f);
            for (int i = 0; i <= d.capRings; ++i)
                rings.emplace_back(-90.0f * float(i) / float(d.capRings), -0.5f);
            b.bands(rings, 0.5f);
            break;
        }
        case PrimitiveType::Cylinder:
            b.bands({{0.0f, 1.0f}, {0.0f, -1.0f}}, 0.5f);
            b.disc(1, 0.5f, true);
            b.disc(-1, 0.5f, false);
            break;
    }
    return fromBuilder(b);
}

std::shared_ptr<const Mesh> Mesh::primitive(PrimitiveType type) {
    // The round ones with their coarser levels; boxes, planes and quads have nothing to lose.
    auto withLevels = [](PrimitiveType t) {
        const bool round = t == PrimitiveType::Sphere || t == PrimitiveType::Capsule ||
                           t == PrimitiveType::Cylinder;
        std::shared_ptr<Mesh> finest = build(t, 0);
        Mesh* at = finest.get();
        for (int level = 1; round && level < kLevels; ++level) {
            std::shared_ptr<Mesh> next = build(t, level);
            at->coarser_ = next;
            at->coarserBelow_ = kDetail[level - 1].nextBelow;
            at = next.get();
        }
        return std::shared_ptr<const Mesh>(std::move(finest));
    };
    static const std::array<std::shared_ptr<const Mesh>, 6> kPrimitives = {
        withLevels(PrimitiveType::Box),     withLevels(PrimitiveType::Sphere),
        withLevels(PrimitiveType::Capsule), withLevels(PrimitiveType::Cylinder),
        withLevels(PrimitiveType::Plane),   withLevels(PrimitiveType::Quad),
    };
    return kPrimitives[size_t(type)];
}

const std::shared_ptr<const Mesh>& Mesh::levelFor(const std::shared_ptr<const Mesh>& mesh,
                                                  float pixels) {
    const std::shared_ptr<const Mesh>* at = &mesh;
    while (*at && (*at)->coarser_ && pixels < (*at)->coarserBelow_)
        at = &(*at)->coarser_;
    return *at;
}

std::shared_ptr<Mesh> Mesh::combine(const std::vector<Part>& parts) {
    std::vector<Vec3> pos, nor;
    std::vector<Color> col;
    std::vector<Vec2> uv;
    std::vector<uint32_t> idx;
    for (const Part& part : parts) {
        if (!part.mesh) continue;
        const Mesh& m = *part.mesh;
        const auto base = uint32_t(pos.size());
        // Normals go through the inverse transpose so that scaled parts keep them upright.
        const Mat4 normalMatrix = part.transform.inverse().transposed();
        for (size_t i = 0; i < m.vertexCount(); ++i) {
            pos.push_back(part.transform.transformPoint(m.positions_[i]));
            nor.push_back(normalMatrix.transformDirection(m.normals_[i]).normalized());
            col.push_back(m.colors_[i] * part.color);
            uv.push_back(m.uvs_[i]);
        }
        for (uint32_t i : m.indices_)
            idx.push_back(base + i);
    }
    auto out = std::make_shared<Mesh>();
    out->set(std::move(pos), std::move(idx), std::move(nor), std::move(col), std::move(uv));
    return out;
}

}  // namespace engine
