#include "engine/physics/SpherePrimitiveAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <cmath>
#include <new>

namespace engine {

namespace {

/// The point of a shape's core nearest a point, and the way out of the shape from there.
struct CoreHit {
    btVector3 point;    ///< on the core, world
    btVector3 outward;  ///< unit, world
    btScalar gap;       ///< from the core to the point; negative inside a box's core
    btScalar rounding;  ///< the shape's surface lies this far out of its core
};

/// A direction square to `axis`: the way out for a sphere centred on a capsule's core.
btVector3 sideways(const btVector3& axis) {
    const btVector3 other = std::abs(axis.x()) < 0.6f ? btVector3(1, 0, 0) : btVector3(0, 0, 1);
    return axis.cross(other).normalized();
}

[[gnu::always_inline]] inline CoreHit capsuleCore(const btCapsuleShape& capsule,
                                                  const btTransform& t, const btVector3& p) {
    const btVector3 axis = t.getBasis().getColumn(capsule.getUpAxis());
    const btScalar half = capsule.getHalfHeight();
    const btScalar along = btClamped((p - t.getOrigin()).dot(axis), -half, half);
    const btVector3 q = t.getOrigin() + axis * along;
    const btVector3 d = p - q;
    const btScalar len = d.length();
    return {q, len > SIMD_EPSILON ? d / len : sideways(axis), len, capsule.getRadius()};
}

[[gnu::always_inline]] inline CoreHit boxCore(const btBoxShape& box, const btTransform& t,
                                              const btVector3& p) {
    const btVector3 local = t.invXform(p);
    const btVector3 he = box.getHalfExtentsWithoutMargin();
    btVector3 q = local;
    q.setMax(-he);
    q.setMin(he);
    const btVector3 d = local - q;
    const btScalar len = d.length();
    if (len > SIMD_EPSILON) return {t * q, t.getBasis() * (d / len), len, box.getMargin()};
    // Inside the core: out through the nearest face.
    int k = 0;
    btScalar depth = he[0] - std::abs(local[0]);
    for (int i = 1; i < 3; ++i)
        if (he[i] - std::abs(local[i]) < depth) {
            depth = he[i] - std::abs(local[i]);
            k = i;
        }
    const btScalar side = local[k] < 0 ? -1 : 1;
    q[k] = side * he[k];
    return {t * q, t.getBasis().getColumn(k) * side, -depth, box.getMargin()};
}

}  // namespace

SpherePrimitiveAlgorithm::SpherePrimitiveAlgorithm(btPersistentManifold* manifold,
                                                   const btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* first,
                                                   const btCollisionObjectWrapper* second,
                                                   bool swapped)
    : btActivatingCollisionAlgorithm(ci, first, second), manifold_(manifold), swapped_(swapped) {
    // A compound's child pair shares its parent's manifold; a pair of its own makes one.
    if (!manifold_ &&
        m_dispatcher->needsCollision(first->getCollisionObject(), second->getCollisionObject())) {
        manifold_ =
            m_dispatcher->getNewManifold(first->getCollisionObject(), second->getCollisionObject());
        ownsManifold_ = true;
    }
}

SpherePrimitiveAlgorithm::~SpherePrimitiveAlgorithm() {
    if (ownsManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

btScalar SpherePrimitiveAlgorithm::gap(const btVector3& centre, btScalar radius,
                                       const btCollisionShape& other, const btTransform& pose,
                                       btVector3* outward, btVector3* surface) {
    const CoreHit h = other.getShapeType() == CAPSULE_SHAPE_PROXYTYPE
                          ? capsuleCore(static_cast<const btCapsuleShape&>(other), pose, centre)
                          : boxCore(static_cast<const btBoxShape&>(other), pose, centre);
    if (outward) *outward = h.outward;
    if (surface) *surface = h.point + h.outward * h.rounding;
    return h.gap - h.rounding - radius;
}

btScalar SpherePrimitiveAlgorithm::distance(const btVector3& centre, btScalar radius,
                                            const btCollisionShape& other,
                                            const btTransform& pose) {
    // The cores inline here, so the way out they work out, unused, is left out.
    const CoreHit h = other.getShapeType() == CAPSULE_SHAPE_PROXYTYPE
                          ? capsuleCore(static_cast<const btCapsuleShape&>(other), pose, centre)
                          : boxCore(static_cast<const btBoxShape&>(other), pose, centre);
    return h.gap - h.rounding - radius;
}

void SpherePrimitiveAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                                const btCollisionObjectWrapper* body1,
                                                const btDispatcherInfo&, btManifoldResult* result) {
    if (!manifold_) return;
    result->setPersistentManifold(manifold_);
    const btCollisionObjectWrapper* sphereWrap = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* otherWrap = swapped_ ? body0 : body1;
    const auto* sphere = static_cast<const btSphereShape*>(sphereWrap->getCollisionShape());
    const btVector3 centre = sphereWrap->getWorldTransform().getOrigin();
    const btScalar rs = sphere->getRadius();
    btVector3 outward, surface;
    // Negative: overlap depth.
    const btScalar dist = gap(centre, rs, *otherWrap->getCollisionShape(),
                              otherWrap->getWorldTransform(), &outward, &surface);
    // Points beyond the manifold's reach would be dropped by it anyway; Bullet's general
    // solver reports the same pairs within that reach.
    if (dist <= manifold_->getContactBreakingThreshold()) {
        // The result wants the normal pointing from its second object to its first, and the
        // point on its second object.
        if (swapped_)
            result->addContactPoint(-outward, centre - outward * rs, dist);
        else
            result->addContactPoint(outward, surface, dist);
    }
    if (ownsManifold_) result->refreshContactPoints();
}

void SpherePrimitiveAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_ && ownsManifold_) manifolds.push_back(manifold_);
}

btCollisionAlgorithm* SpherePrimitiveAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    // Bullet owns the storage: the dispatcher's pool hands it out and frees it after calling
    // the destructor.
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SpherePrimitiveAlgorithm));
    const bool swapped = body0->getCollisionShape()->getShapeType() != SPHERE_SHAPE_PROXYTYPE;
    return ::new (mem) SpherePrimitiveAlgorithm(ci.m_manifold, ci, body0, body1, swapped);
}

}  // namespace engine
