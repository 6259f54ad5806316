#include "engine/physics/SphereCapsuleAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <cmath>
#include <new>

namespace engine {

namespace {

/// A direction square to `axis`: the way out for a sphere centred on the capsule's core.
btVector3 sideways(const btVector3& axis) {
    const btVector3 other = std::abs(axis.x()) < 0.6f ? btVector3(1, 0, 0) : btVector3(0, 0, 1);
    return axis.cross(other).normalized();
}

}  // namespace

SphereCapsuleAlgorithm::SphereCapsuleAlgorithm(btPersistentManifold* manifold,
                                               const btCollisionAlgorithmConstructionInfo& ci,
                                               const btCollisionObjectWrapper* first,
                                               const btCollisionObjectWrapper* second, bool swapped)
    : btActivatingCollisionAlgorithm(ci, first, second), manifold_(manifold), swapped_(swapped) {
    // A compound's child pair shares its parent's manifold; a pair of its own makes one.
    if (!manifold_ &&
        m_dispatcher->needsCollision(first->getCollisionObject(), second->getCollisionObject())) {
        manifold_ =
            m_dispatcher->getNewManifold(first->getCollisionObject(), second->getCollisionObject());
        ownsManifold_ = true;
    }
}

SphereCapsuleAlgorithm::~SphereCapsuleAlgorithm() {
    if (ownsManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void SphereCapsuleAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                              const btCollisionObjectWrapper* body1,
                                              const btDispatcherInfo&, btManifoldResult* result) {
    if (!manifold_) return;
    result->setPersistentManifold(manifold_);
    const btCollisionObjectWrapper* sphereWrap = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* capsuleWrap = swapped_ ? body0 : body1;
    const auto* sphere = static_cast<const btSphereShape*>(sphereWrap->getCollisionShape());
    const auto* capsule = static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape());

    // The capsule's core is the segment between its caps' centres, along its up axis.
    const btTransform& ct = capsuleWrap->getWorldTransform();
    const btVector3 axis = ct.getBasis().getColumn(capsule->getUpAxis());
    const btVector3 centre = sphereWrap->getWorldTransform().getOrigin();
    const btScalar half = capsule->getHalfHeight();
    const btScalar along = btClamped((centre - ct.getOrigin()).dot(axis), -half, half);
    const btVector3 onSegment = ct.getOrigin() + axis * along;

    const btScalar rs = sphere->getRadius(), rc = capsule->getRadius();
    const btVector3 diff = centre - onSegment;  // from the capsule's core to the sphere's
    const btScalar len = diff.length();
    const btScalar dist = len - rs - rc;  // negative: overlap depth
    // Points beyond the manifold's reach would be dropped by it anyway; Bullet's general
    // solver reports the same pairs within that reach.
    if (dist <= manifold_->getContactBreakingThreshold()) {
        const btVector3 fromCapsule = len > SIMD_EPSILON ? diff / len : sideways(axis);
        // The result wants the normal pointing from its second object to its first, and the
        // point on its second object.
        if (swapped_)
            result->addContactPoint(-fromCapsule, centre - fromCapsule * rs, dist);
        else
            result->addContactPoint(fromCapsule, onSegment + fromCapsule * rc, dist);
    }
    if (ownsManifold_) result->refreshContactPoints();
}

void SphereCapsuleAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (manifold_ && ownsManifold_) manifolds.push_back(manifold_);
}

btCollisionAlgorithm* SphereCapsuleAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    // Bullet owns the storage: the dispatcher's pool hands it out and frees it after calling
    // the destructor.
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereCapsuleAlgorithm));
    const bool swapped = body0->getCollisionShape()->getShapeType() == CAPSULE_SHAPE_PROXYTYPE;
    return ::new (mem) SphereCapsuleAlgorithm(ci.m_manifold, ci, body0, body1, swapped);
}

}  // namespace engine
