// A box collider: a centre and a size in the object's local space, scaled by the object.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Behaviour<BoxCollider, Collider> {
public:
    ColliderShape shapeKind() const override { return ColliderShape::Box; }

    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& center);
    /// m, local; components below Collider::kMinDimension (or NaN) are raised to it.
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& size);
    /// Half the size in world units (the object's scale applied).
    Vec3 worldHalfExtents() const { return halfExtents(worldScale()); }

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
    Vec3 halfExtents(const Vec3& scale) const;
    Vec3 center_;
    Vec3 size_ = Vec3::one();
};

}  // namespace engine
