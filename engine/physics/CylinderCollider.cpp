/*
 * Describes an upright cylinder along its local y axis, for Bullet and for the geometry queries.
 * Setters store unscaled values and report the change through shapeChanged. Bounds, closest point,
 * ray, triangles and the Bullet shape all take their size from dimensions(), so they agree under a
 * given scale. They work around the shape's own origin, without applying center_.
 */
#include "engine/physics/CylinderCollider.h"

#include <BulletCollision/CollisionShapes/btCylinderShape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/ShapeGeometry.h"

namespace engine {

namespace {
constexpr float kMaxMargin = 0.04f;   // m, as for boxes
// Keeps the margin thin on small shapes: radius 0.05 and half height 1 give 0.01, while 1.5 and 1
// give 0.2, cut to kMaxMargin.
constexpr float kMarginShare = 0.2f;  // of the smaller of radius and half height
}  // namespace

void CylinderCollider::setCenter(const Vec3& center) {
    center_ = center;
    shapeChanged();
}

void CylinderCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CylinderCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

void CylinderCollider::dimensions(const Vec3& scale, float& radius, float& halfHeight) const {
    // Written so that a NaN fails the test and becomes kMinDimension. The floor comes before the
    // scale, so a zero scale still gives a zero size.
    const float r = radius_ >= kMinDimension ? radius_ : kMinDimension;
    const float h = height_ >= kMinDimension ? height_ : kMinDimension;
    // A cylinder stays round, so the larger sideways scale wins: radius 0.5, height 2 and scale
    // (2, 1, 3) give radius 1.5 and half height 1. Mirrored scales count by their size.
    radius = r * std::max(std::fabs(scale.x), std::fabs(scale.z));
    halfHeight = h * std::fabs(scale.y) * 0.5f;
}

float CylinderCollider::worldRadius() const {
    float r, hh;
    dimensions(worldScale(), r, hh);
    return r;
}

float CylinderCollider::worldHeight() const {
    float r, hh;
    dimensions(worldScale(), r, hh);
    return 2 * hh;
}

Bounds CylinderCollider::shapeBounds(const Vec3& scale) const {
    float r, hh;
    dimensions(scale, r, hh);
    return {Vec3::zero(), {r, hh, r}};
}

Vec3 CylinderCollider::closestPointInShape(const Vec3& p, const Vec3& scale) const {
    float r, hh;
    dimensions(scale, r, hh);
    return geometry::closestOnCylinder(p, r, hh);
}

bool CylinderCollider::raycastShape(const Vec3& o, const Vec3& d, float maxDistance,
                                    const Vec3& scale, float& distance, Vec3& normal) const {
    float r, hh;
    dimensions(scale, r, hh);
    return geometry::rayCylinder(o, d, maxDistance, r, hh, distance, normal);
}

void CylinderCollider::appendShapeTriangles(const Vec3& scale, std::vector<Vec3>& vertices,
                                            std::vector<int>& indices) const {
    float r, hh;
    dimensions(scale, r, hh);
    geometry::appendCylinder(r, hh, kRoundSegments, vertices, indices);
}

std::unique_ptr<btCollisionShape> CylinderCollider::buildShape(const Vec3& scale) {
    checkedDimension(radius_, "radius");
    checkedDimension(height_, "height");
    center_ = checkedCenter(center_);
    float r, hh;
    dimensions(scale, r, hh);
    auto shape = std::make_unique<btCylinderShape>(btVector3(r, hh, r));
    // Bullet takes the margin out of the cylinder's core, so the outer size remains r and hh.
    shape->setMargin(std::min(kMaxMargin, kMarginShare * std::min(r, hh)));
    return shape;
}

}  // namespace engine
