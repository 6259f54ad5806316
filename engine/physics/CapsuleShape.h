// The capsule that the capsule collider and the character controller both are: along the
// object's Y axis, a centre, a radius (scaled by the larger of the X and Z scales) and a
// total height tip to tip (scaled by Y).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleShape : public Collider {
public:
    static const ClassInfo& info();
    ColliderShape shapeKind() const override { return ColliderShape::Capsule; }

    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& center);
    /// m, local; below Collider::kMinDimension (or NaN) it is raised to it.
    float radius() const { return radius_; }
    void setRadius(float radius);
    /// m, local, tip to tip; a height below twice the radius gives a sphere.
    float height() const { return height_; }
    void setHeight(float height);
    float worldRadius() const;
    float worldHeight() const;  ///< tip to tip, at least twice worldRadius()

protected:
    CapsuleShape() = default;
    CapsuleShape(const CapsuleShape&) = default;

    Vec3 centerOffset() const override { return center_; }
    Bounds shapeBounds(const Vec3& scale) const override;
    Vec3 closestPointInShape(const Vec3& p, const Vec3& scale) const override;
    bool raycastShape(const Vec3& o, const Vec3& d, float maxDistance, const Vec3& scale,
                      float& distance, Vec3& normal) const override;
    void appendShapeTriangles(const Vec3& scale, std::vector<Vec3>& vertices,
                              std::vector<int>& indices) const override;
    std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) override;
    /// The scaled radius and half the straight segment between the two end spheres.
    void dimensions(const Vec3& scale, float& radius, float& halfSegment) const;

private:
    Vec3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

}  // namespace engine
