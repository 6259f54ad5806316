#include "engine/physics/PredictiveContactsWorld.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace engine {

void PredictiveContactsWorld::createPredictiveContacts(btScalar timeStep) {
    // The bodies that may sweep go through Bullet's own pass one by one, in its order.
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getCollisionShape()->isConvex())
            createPredictiveContactsInternal(&m_nonStaticRigidBodies[i], 1, timeStep);
        else
            body->setHitFraction(1);
    }
}

}  // namespace engine
