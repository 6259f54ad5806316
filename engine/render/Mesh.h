// Triangle geometry in an object's local space: positions, normals, vertex colours, uvs and
// indices (three per triangle, clockwise seen from the front). The primitives are shared;
// content builds combined meshes of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math/Mat4.h"
#include "engine/core/math/Vec.h"
#include "engine/render/Aabb.h"

namespace engine {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Quad };

class Mesh {
public:
    static constexpr size_t kMaxVertices = 1u << 24;  ///< per mesh

    /// A piece of a combined mesh: a mesh placed by a matrix and tinted.
    struct Part {
        std::shared_ptr<const Mesh> mesh;
        Mat4 transform;
        Color color = Color::white();
    };

    const std::vector<Vec3>& positions() const { return positions_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<Vec2>& uvs() const { return uvs_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    size_t vertexCount() const { return positions_.size(); }
    size_t triangleCount() const { return indices_.size() / 3; }

    /// Sets the geometry. Missing or short normals are computed from the faces, missing
    /// colours are white, missing uvs 0; triangles that name a missing vertex are dropped.
    /// Returns the number of triangles dropped (0 for good input).
    size_t set(std::vector<Vec3> positions, std::vector<uint32_t> indices,
               std::vector<Vec3> normals = {}, std::vector<Color> colors = {},
               std::vector<Vec2> uvs = {});
    /// Area-weighted smooth normals from the triangles.
    void recalculateNormals();
    /// Local-space box around every vertex (empty box at the origin for no vertices).
    const Aabb& bounds() const { return bounds_; }
    /// Grows with every change; the renderer re-uploads when it differs from what it has.
    uint64_t version() const { return version_; }

    /// A copy with fewer triangles, drawn instead of this mesh where its box covers fewer
    /// than coarserBelow() pixels across; null when it has none. The round primitives carry
    /// a chain of two, so that far models of many parts cost a fraction of near ones.
    const std::shared_ptr<const Mesh>& coarser() const { return coarser_; }
    float coarserBelow() const { return coarserBelow_; }
    /// `mesh` or the coarsest copy down its chain that still draws `pixels` across well.
    static const std::shared_ptr<const Mesh>& levelFor(const std::shared_ptr<const Mesh>& mesh,
                                                       float pixels);

    /// The shared, never-changing primitive: box 1 x 1 x 1, sphere of diameter 1, capsule
    /// 2 high with radius 0.5, cylinder 2 high with radius 0.5 (all along Y, centred),
    /// plane 10 x 10 facing +Y, quad 1 x 1 facing -Z.
    static std::shared_ptr<const Mesh> primitive(PrimitiveType type);
    static std::shared_ptr<Mesh> build(PrimitiveType type);
    /// One mesh of many placed parts, their colours baked into the vertex colours.
    static std::shared_ptr<Mesh> combine(const std::vector<Part>& parts);

private:
    void finish();
    /// The primitive at one level of detail (0 the finest).
    static std::shared_ptr<Mesh> build(PrimitiveType type, int level);

    std::vector<Vec3> positions_, normals_;
    std::vector<Color> colors_;
    std::vector<Vec2> uvs_;
    std::vector<uint32_t> indices_;
    Aabb bounds_;
    uint64_t version_ = 1;
    std::shared_ptr<const Mesh> coarser_;
    float coarserBelow_ = 0;  ///< pixels across
};

}  // namespace engine
