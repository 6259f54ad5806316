// A sphere collider: a centre in the object's local space and a radius scaled by the
// object's largest axis.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Behaviour<SphereCollider, Collider> {
public:
    ColliderShape shapeKind() const override { return ColliderShape::Sphere; }

    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& center);
    /// m, local; below Collider::kMinDimension (or NaN) it is raised to it.
    float radius() const { return radius_; }
    void setRadius(float radius);
    float worldRadius() const { return scaledRadius(worldScale()); }

protected:
    Vec3 centerOffset() const override { return center_; }
    Bounds shapeBounds(const Vec3& scale) const override;
    Vec3 closestPointInShape(const Vec3& p, const Vec3& scale) const override;
    bool raycastShape(const Vec3& o, const Vec3& d, float maxDistance, const Vec3& scale,
                      float& distance, Vec3& normal) const override;
    void appendShapeTriangles(const Vec3& scale, std::vector<Vec3>& vertices,
                              std::vector<int>& indices) const override;
    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) override;

private:
    float scaledRadius(const Vec3& scale) const;
    Vec3 center_;
    float radius_ = 0.5f;
};

}  // namespace engine
