/*
 * Keeps a collider's settings, joins and leaves the engine's physics world as the component is
 * enabled and disabled, and answers geometry questions from the object's current transform. The
 * queries carry their input into shape space by undoing worldCenter() and worldRotation(), let the
 * derived class solve it there for the lossy scale, and carry the answer back. None of that
 * geometry needs world_; the pointer decides whether a change must be reported or a removal made.
 */
#include "engine/physics/Collider.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

const ClassInfo& Collider::info() {
    static const ClassInfo kInfo = [] {
        ClassInfo ci;
        ci.name = "Collider";
        return ci;
    }();
    return kInfo;
}

Collider::Collider() = default;

// World, body, shape and slot keep their defaults here. A copied world_ would make the destructor
// remove a collider that was not added.
Collider::Collider(const Collider& o)
    : Component(o), material_(o.material_), isTrigger_(o.isTrigger_) {}

Collider::~Collider() {
    // Normally gone already (onDisable); this covers objects torn down without it.
    if (world_) world_->removeCollider(*this);
}

void Collider::setIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (world_) world_->colliderChanged(*this);
}

// What is stored is the sanitized material, so material() can differ from the argument.
void Collider::setMaterial(const PhysicsMaterial& material) {
    material_ = material.sanitized();
}

// Without a PhysicsWorld in the engine the collider stays outside, and its geometry methods still
// work.
void Collider::onEnable() {
    if (auto* w = engine().system<PhysicsWorld>()) w->addCollider(*this);
}

void Collider::onDisable() {
    if (world_) world_->removeCollider(*this);
}

void Collider::shapeChanged() {
    if (world_) world_->colliderChanged(*this);
}

float Collider::checkedDimension(float v, const char* what) const {
    // NaN fails this comparison too, so it takes the same path as a small value: -3 and NaN both
    // return 0.001.
    if (v >= kMinDimension) return v;
    if (Engine* e = gameObject().engine())
        e->log().warning("{0} on '{1}': {2} {3} raised to {4} m", className(), gameObject().name(),
                         what, v, kMinDimension);
    return kMinDimension;
}

Vec3 Collider::checkedCenter(const Vec3& c) const {
    // One bad component discards the whole vector: {0, NaN, 2} becomes zero, not {0, 0, 2}.
    if (std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z)) return c;
    if (Engine* e = gameObject().engine())
        e->log().warning("{0} on '{1}': centre is not finite; using zero", className(),
                         gameObject().name());
    return Vec3::zero();
}

Vec3 Collider::worldCenter() const {
    return transform().transformPoint(centerOffset());
}

Quat Collider::worldRotation() const {
    return transform().rotation();
}

Vec3 Collider::worldScale() const {
    return transform().lossyScale();
}

Bounds Collider::bounds() const {
    const Bounds local = shapeBounds(worldScale());
    const Quat r = worldRotation();
    // Extents of a rotated box: each world axis gathers |R| times the local extents.
    const Vec3 ax = r * Vec3::right(), ay = r * Vec3::up(), az = r * Vec3::forward();
    const Vec3 e = local.extents;
    Vec3 ext{std::fabs(ax.x) * e.x + std::fabs(ay.x) * e.y + std::fabs(az.x) * e.z,
             std::fabs(ax.y) * e.x + std::fabs(ay.y) * e.y + std::fabs(az.y) * e.z,
             std::fabs(ax.z) * e.x + std::fabs(ay.z) * e.y + std::fabs(az.z) * e.z};
    // The local box may sit off the shape's origin, so its centre is turned before it is added.
    return {worldCenter() + r * local.center, ext};
}

// Keep the terms and their order the same as in bounds(): float sums depend on order, and the two
// results must agree bit for bit.
void Collider::verticalSpan(float& bottom, float& top) const {
    const Bounds local = shapeBounds(worldScale());
    const Quat r = worldRotation();
    // bounds()' sums for the height alone.
    const float ax = (r * Vec3::right()).y, ay = (r * Vec3::up()).y, az = (r * Vec3::forward()).y;
    const Vec3 e = local.extents;
    const float ext = std::fabs(ax) * e.x + std::fabs(ay) * e.y + std::fabs(az) * e.z;
    const float centre = (worldCenter() + r * local.center).y;
    bottom = centre - ext;
    top = centre + ext;
}

Vec3 Collider::closestPoint(const Vec3& point) const {
    const Vec3 c = worldCenter();
    const Quat r = worldRotation();
    // Only the turn and the offset are undone. Shape space is already in metres, so the scale goes
    // along as an argument.
    Vec3 local = closestPointInShape(r.inverse() * (point - c), worldScale());
    return c + r * local;
}

std::optional<RaycastHit> Collider::raycast(const Vec3& origin, const Vec3& direction,
                                            float maxDistance) const {
    const float len = direction.length();
    // Written as a negation so that a NaN length is refused as well.
    if (!(len > 1e-6f) || !std::isfinite(len)) {
        if (Engine* e = gameObject().engine())
            e->log().warning("raycast on '{0}': zero or NaN direction", gameObject().name());
        return std::nullopt;
    }
    // Refuses negative and NaN distances; zero passes.
    if (!(maxDistance >= 0)) return std::nullopt;
    maxDistance = std::min(maxDistance, PhysicsWorld::kMaxQueryDistance);
    // With a unit direction t is in metres, whatever length the caller passed. Turning keeps
    // lengths, so t holds in world space too.
    const Vec3 d = direction / len;
    const Vec3 c = worldCenter();
    const Quat r = worldRotation(), inv = r.inverse();
    float t;
    Vec3 n;
    if (!raycastShape(inv * (origin - c), inv * d, maxDistance, worldScale(), t, n))
        return std::nullopt;
    RaycastHit hit;
    hit.collider = const_cast<Collider*>(this);
    hit.rigidbody = body_;
    hit.gameObject = &gameObject();
    hit.point = origin + d * t;
    hit.normal = (r * n).normalized();
    hit.distance = t;
    hit.layer = gameObject().layer();
    hit.tag = gameObject().tag();
    return hit;
}

void Collider::appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const {
    // Starting from empty lists lets the shape number its vertices from zero.
    std::vector<Vec3> v;
    std::vector<int> i;
    appendShapeTriangles(worldScale(), v, i);
    const Vec3 c = worldCenter();
    const Quat r = worldRotation();
    // Must be read before the vertices are appended: with one vertex already present, the shape's
    // index 0 becomes 1.
    const int base = int(vertices.size());
    for (const Vec3& p : v)
        vertices.push_back(c + r * p);
    for (int k : i)
        indices.push_back(base + k);
}

}  // namespace engine
