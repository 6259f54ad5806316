#include "engine/physics/ClampSweepCallback.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "engine/physics/CompoundSweepWorld.h"

namespace engine {

ClampSweepCallback::ClampSweepCallback(const CompoundSweepWorld& world,
                                       btOverlappingPairCache* pairs, btDispatcher* dispatcher,
                                       btCollisionObject* me, const btVector3& from,
                                       const btVector3& to, btScalar allowedPenetration)
    : ClosestConvexResultCallback(from, to),
      world_(world),
      pairs_(pairs),
      dispatcher_(dispatcher),
      me_(me),
      allowedPenetration_(allowedPenetration) {}

bool ClampSweepCallback::needsCollision(btBroadphaseProxy* proxy) const {
    if (proxy->m_clientObject == me_) return false;
    if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
    // The pairs the broadphase would refuse (layers, a body's own colliders, ignored pairs of
    // plain colliders) never stop the body either.
    if (pairs_->getOverlapFilterCallback() &&
        !pairs_->needsBroadphaseCollision(proxy, me_->getBroadphaseHandle()))
        return false;
    // Jointed neighbours whose collisions are off, and objects that answer no contact.
    auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
    return dispatcher_->needsCollision(me_, other) && dispatcher_->needsResponse(me_, other);
}

btScalar ClampSweepCallback::addSingleResult(btCollisionWorld::LocalConvexResult& result,
                                             bool normalInWorldSpace) {
    const btCollisionObject* hit = result.m_hitCollisionObject;
    if (hit == me_ || !hit->hasContactResponse()) return 1;
    // A surface met while leaving it, or barely entering it, holds nothing back.
    const btVector3 motion = m_convexToWorld - m_convexFromWorld;
    if (result.m_hitNormalLocal.dot(motion) >= -allowedPenetration_) return 1;
    // A compound's hit names its child in the triangle index.
    const int child = result.m_localShapeInfo && hit->getCollisionShape()->isCompound()
                          ? result.m_localShapeInfo->m_triangleIndex
                          : -1;
    if (!world_.sweepMeets(*me_, *hit, child)) return 1;
    return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
}

}  // namespace engine
