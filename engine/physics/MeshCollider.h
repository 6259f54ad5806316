// A triangle-mesh collider for static level geometry: vertices in the object's local space
// and three indices a triangle. On a rigid body it rides along as a moved object.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Behaviour<MeshCollider, Collider> {
public:
    /// The mesh, shared between copies of the collider.
    struct Mesh {
        std::vector<Vec3> vertices;  ///< local space, before scale
        std::vector<int> indices;    ///< three a triangle
    };

    ColliderShape shapeKind() const override { return ColliderShape::Mesh; }

    /// Takes the mesh by content. Triangles with an index out of range, a non-finite vertex
    /// or no area, and a trailing partial triangle, are dropped with one log line when the
    /// collider next builds its shape.
    void setMesh(std::vector<Vec3> vertices, std::vector<int> indices);
    const std::vector<Vec3>& vertices() const;
    const std::vector<int>& indices() const;  ///< the kept triangles
    size_t triangleCount() const { return indices().size() / 3; }

protected:
    Vec3 centerOffset() const override { return Vec3::zero(); }
    Bounds shapeBounds(const Vec3& scale) const override;
    Vec3 closestPointInShape(const Vec3& p, const Vec3& scale) const override;
    bool raycastShape(const Vec3& o, const Vec3& d, float maxDistance, const Vec3& scale,
                      float& distance, Vec3& normal) const override;
    void appendShapeTriangles(const Vec3& scale, std::vector<Vec3>& vertices,
                              std::vector<int>& indices) const override;
    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) override;

private:
    /// Scaled vertices; the winding flips when the scale mirrors.
    void scaled(const Vec3& scale, std::vector<Vec3>& v, std::vector<int>& i) const;
    std::shared_ptr<const Mesh> mesh_;
    size_t dropped_ = 0;  ///< triangles dropped by the last setMesh, not yet reported
};

}  // namespace engine
