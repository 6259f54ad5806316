/*
 * Implements the capsule geometry on top of Collider. Each query first has dimensions() reduce the
 * local sizes and the scale to a radius and a half segment, then hands those to the geometry
 * helpers or to Bullet. The centre stays out of these calculations and is reported separately
 * through centerOffset().
 */
#include "engine/physics/CapsuleShape.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/ShapeGeometry.h"

namespace engine {

const ClassInfo& CapsuleShape::info() {
    // Built once, on the first call; the base link makes Collider's info get built first.
    static const ClassInfo kInfo = [] {
        ClassInfo ci;
        ci.name = "CapsuleShape";
        ci.base = &Collider::info();
        return ci;
    }();
    return kInfo;
}

void CapsuleShape::setCenter(const Vec3& center) {
    center_ = center;
    shapeChanged();
}

void CapsuleShape::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CapsuleShape::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

void CapsuleShape::dimensions(const Vec3& scale, float& radius, float& halfSegment) const {
    const float r = radius_ >= kMinDimension ? radius_ : kMinDimension;
    const float h = height_ >= kMinDimension ? height_ : kMinDimension;
    // A round cross-section cannot follow unequal X and Z scales, so the larger one wins; fabs
    // keeps mirrored scales positive.
    radius = r * std::max(std::fabs(scale.x), std::fabs(scale.z));
    // The clamp at 0 makes a short capsule a sphere: radius 0.5 and height 0.6 at scale 1 give 0.3
    // - 0.5, so 0, and worldHeight() returns 1, not 0.6.
    halfSegment = std::max(0.0f, h * std::fabs(scale.y) * 0.5f - radius);
}

float CapsuleShape::worldRadius() const {
    float r, hs;
    dimensions(worldScale(), r, hs);
    return r;
}

float CapsuleShape::worldHeight() const {
    float r, hs;
    dimensions(worldScale(), r, hs);
    return 2 * (hs + r);
}

Bounds CapsuleShape::shapeBounds(const Vec3& scale) const {
    float r, hs;
    dimensions(scale, r, hs);
    // Half sizes about the capsule's own centre, so center_ is not added here.
    return {Vec3::zero(), {r, hs + r, r}};
}

Vec3 CapsuleShape::closestPointInShape(const Vec3& p, const Vec3& scale) const {
    float r, hs;
    dimensions(scale, r, hs);
    return geometry::closestOnCapsule(p, r, hs);
}

bool CapsuleShape::raycastShape(const Vec3& o, const Vec3& d, float maxDistance, const Vec3& scale,
                                float& distance, Vec3& normal) const {
    float r, hs;
    dimensions(scale, r, hs);
    return geometry::rayCapsule(o, d, maxDistance, r, hs, distance, normal);
}

void CapsuleShape::appendShapeTriangles(const Vec3& scale, std::vector<Vec3>& vertices,
                                        std::vector<int>& indices) const {
    float r, hs;
    dimensions(scale, r, hs);
    geometry::appendCapsule(r, hs, kRoundSegments, vertices, indices);
}

std::unique_ptr<btCollisionShape> CapsuleShape::buildShape(const Vec3& scale) {
    checkedDimension(radius_, "radius");
    checkedDimension(height_, "height");
    // The centre is stored back, so centerOffset() reports the same value the shape was built
    // with.
    center_ = checkedCenter(center_);
    float r, hs;
    dimensions(scale, r, hs);
    return std::make_unique<btCapsuleShape>(r, 2 * hs);
}

}  // namespace engine
