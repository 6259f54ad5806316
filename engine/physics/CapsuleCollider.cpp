/*
 * Turns a capsule's centre, radius and height into what queries and Bullet need. World sizes,
 * bounds, closest point, ray test, triangles and the Bullet shape all start from dimensions(),
 * which applies the scale, so they agree with one another. Setters store the value as given and
 * call shapeChanged(); limits are applied on use.
 */
#include "engine/physics/CapsuleCollider.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/ShapeGeometry.h"

namespace engine {

void CapsuleCollider::setCenter(const Vec3& center) {
    center_ = center;
    shapeChanged();
}

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::dimensions(const Vec3& scale, float& radius, float& halfSegment) const {
    // NaN fails the >= test, so it falls back to kMinDimension just as a value that is too small
    // does.
    const float r = radius_ >= kMinDimension ? radius_ : kMinDimension;
    const float h = height_ >= kMinDimension ? height_ : kMinDimension;
    radius = r * std::max(std::fabs(scale.x), std::fabs(scale.z));
    // Radius 0.5 and height 2 at scale (1, 3, 2) give radius 1 and half segment 2 * 3 * 0.5 - 1 =
    // 2.
    halfSegment = std::max(0.0f, h * std::fabs(scale.y) * 0.5f - radius);
}

float CapsuleCollider::worldRadius() const {
    float r, hs;
    dimensions(worldScale(), r, hs);
    return r;
}

float CapsuleCollider::worldHeight() const {
    float r, hs;
    dimensions(worldScale(), r, hs);
    return 2 * (hs + r);
}

Bounds CapsuleCollider::shapeBounds(const Vec3& scale) const {
    float r, hs;
    dimensions(scale, r, hs);
    return {Vec3::zero(), {r, hs + r, r}};
}

Vec3 CapsuleCollider::closestPointInShape(const Vec3& p, const Vec3& scale) const {
    float r, hs;
    dimensions(scale, r, hs);
    return geometry::closestOnCapsule(p, r, hs);
}

bool CapsuleCollider::raycastShape(const Vec3& o, const Vec3& d, float maxDistance,
                                   const Vec3& scale, float& distance, Vec3& normal) const {
    float r, hs;
    dimensions(scale, r, hs);
    return geometry::rayCapsule(o, d, maxDistance, r, hs, distance, normal);
}

void CapsuleCollider::appendShapeTriangles(const Vec3& scale, std::vector<Vec3>& vertices,
                                           std::vector<int>& indices) const {
    float r, hs;
    dimensions(scale, r, hs);
    geometry::appendCapsule(r, hs, kRoundSegments, vertices, indices);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::buildShape(const Vec3& scale) {
    checkedDimension(radius_, "radius");
    checkedDimension(height_, "height");
    center_ = checkedCenter(center_);
    float r, hs;
    dimensions(scale, r, hs);
    // Bullet's capsule height runs between the two sphere centres, without the caps, hence 2 * hs
    // and not worldHeight().
    return std::make_unique<btCapsuleShape>(r, 2 * hs);
}

}  // namespace engine
