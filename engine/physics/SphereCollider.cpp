/*
 * Answers bounds, nearest-point, ray, mesh and Bullet shape requests for a sphere, all sized by
 * scaledRadius so they agree on one radius. They work in a space centred on the sphere, so center_
 * takes no part in them. The setters store what they are given and then call shapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/ShapeGeometry.h"

namespace engine {

void SphereCollider::setCenter(const Vec3& center) {
    center_ = center;
    shapeChanged();
}

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

float SphereCollider::scaledRadius(const Vec3& scale) const {
    // NaN fails the >= test, so it falls to the minimum just as a too small radius does.
    const float r = radius_ >= kMinDimension ? radius_ : kMinDimension;
    // Magnitudes keep a mirrored object's radius positive: 0.5 under scale (1, -3, 2) gives 1.5.
    return r * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
}

Bounds SphereCollider::shapeBounds(const Vec3& scale) const {
    const float r = scaledRadius(scale);
    return {Vec3::zero(), {r, r, r}};
}

Vec3 SphereCollider::closestPointInShape(const Vec3& p, const Vec3& scale) const {
    return geometry::closestOnSphere(p, scaledRadius(scale));
}

bool SphereCollider::raycastShape(const Vec3& o, const Vec3& d, float maxDistance,
                                  const Vec3& scale, float& distance, Vec3& normal) const {
    return geometry::raySphere(o, d, maxDistance, Vec3::zero(), scaledRadius(scale), distance,
                               normal);
}

void SphereCollider::appendShapeTriangles(const Vec3& scale, std::vector<Vec3>& vertices,
                                          std::vector<int>& indices) const {
    geometry::appendSphere(scaledRadius(scale), kRoundSegments, vertices, indices);
}

std::unique_ptr<btCollisionShape> SphereCollider::buildShape(const Vec3& scale) {
    checkedDimension(radius_, "radius");
    // Written back, so center() returns the checked value afterwards; the btSphereShape carries no
    // offset.
    center_ = checkedCenter(center_);
    return std::make_unique<btSphereShape>(scaledRadius(scale));
}

}  // namespace engine
