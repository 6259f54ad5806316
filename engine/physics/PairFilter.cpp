/*
 * Unwraps two broadphase proxies to their collision objects and returns the world's verdict on the
 * pair.
 */
#include "engine/physics/PairFilter.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    // The casts are unchecked, relying on Bullet's collision world storing each btCollisionObject
    // as its proxy's client pointer.
    return world_.needsPair(static_cast<const btCollisionObject*>(a->m_clientObject),
                            static_cast<const btCollisionObject*>(b->m_clientObject));
}

}  // namespace engine
