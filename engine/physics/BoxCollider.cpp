/*
 * Turns a local size and the object's scale into a box for both the engine's own geometry queries
 * and Bullet. Bounds, closest point, raycast, triangles and the Bullet shape all take their
 * dimensions from halfExtents, so they agree on the box; the setters store a value and then report
 * the change through shapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

namespace {
/// Bullet rounds box edges by the margin; keep it a small part of thin boxes.
constexpr float kMaxMargin = 0.04f;   // m
constexpr float kMarginShare = 0.2f;  // of the smallest half extent
}  // namespace

void BoxCollider::setCenter(const Vec3& center) {
    center_ = center;
    shapeChanged();
}

void BoxCollider::setSize(const Vec3& size) {
    size_ = size;
    shapeChanged();
}

Vec3 BoxCollider::halfExtents(const Vec3& scale) const {
    // A NaN fails `>=`, so it takes the minimum too.
    auto dim = [](float v) { return v >= kMinDimension ? v : kMinDimension; };
    // The minimum applies before scaling, so a zero scale still gives a zero extent. fabs keeps
    // mirrored objects positive: size 2 at scale -3 gives 3.
    return {dim(size_.x) * std::fabs(scale.x) * 0.5f, dim(size_.y) * std::fabs(scale.y) * 0.5f,
            dim(size_.z) * std::fabs(scale.z) * 0.5f};
}

Bounds BoxCollider::shapeBounds(const Vec3& scale) const {
    // Centred on zero because centerOffset supplies the centre separately.
    return {Vec3::zero(), halfExtents(scale)};
}

Vec3 BoxCollider::closestPointInShape(const Vec3& p, const Vec3& scale) const {
    return geometry::closestOnBox(p, halfExtents(scale));
}

bool BoxCollider::raycastShape(const Vec3& o, const Vec3& d, float maxDistance, const Vec3& scale,
                               float& distance, Vec3& normal) const {
    return geometry::rayBox(o, d, maxDistance, halfExtents(scale), distance, normal);
}

void BoxCollider::appendShapeTriangles(const Vec3& scale, std::vector<Vec3>& vertices,
                                       std::vector<int>& indices) const {
    geometry::appendBox(halfExtents(scale), vertices, indices);
}

std::unique_ptr<btCollisionShape> BoxCollider::buildShape(const Vec3& scale) {
    checkedDimension(size_.x, "size x");
    checkedDimension(size_.y, "size y");
    checkedDimension(size_.z, "size z");
    center_ = checkedCenter(center_);
    const Vec3 h = halfExtents(scale);
    auto shape = std::make_unique<btBoxShape>(toBt(h));
    // Half extents 0.5, 0.05, 0.5 give 0.2 * 0.05 = 0.01 m; the cap takes over once the smallest
    // exceeds 0.2 m.
    shape->setMargin(std::min(kMaxMargin, kMarginShare * std::min({h.x, h.y, h.z})));
    return shape;
}

}  // namespace engine
