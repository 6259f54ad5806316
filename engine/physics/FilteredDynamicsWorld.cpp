#include "engine/physics/FilteredDynamicsWorld.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void FilteredDynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    owner_.senseTriggers();
    owner_.prepareContacts();
    btDiscreteDynamicsWorld::solveConstraints(info);
}

void FilteredDynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    // Bullet predicts every dynamic body, asleep or not. A sleeping body has no velocity (the
    // world clears it each step it sleeps) and its predicted pose is its own, which it kept
    // from its last move: spent shells lying about cost nothing here.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

void FilteredDynamicsWorld::saveKinematicState(btScalar timeStep) {
    // Bullet's loop walks every collision object for the awake kinematic bodies; every rigid
    // body here is a Rigidbody's, which is never static, so all of them are among the
    // non-static ones. A body's velocities depend on it alone: the order is free.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
        if (Rigidbody* owner = PhysicsWorld::ownerBody(body))
            owner->kinematicVelocity_.save(*body, timeStep);
        else
            body->saveKinematicState(timeStep);
    }
}

bool FilteredDynamicsWorld::sweepMeets(const btCollisionObject& body, const btCollisionObject& hit,
                                       int child) const {
    // The broadphase's filter (needsPair) meets a body as a whole, with the layers of all its
    // colliders, and an ignored pair only between two colliders' own objects; the contacts
    // are kept collider by collider (prepareContacts). The sweep holds the body back only
    // where one of its colliders would keep a contact with the collider met.
    const Rigidbody* b = PhysicsWorld::ownerBody(&body);
    const Collider* met = PhysicsWorld::colliderOf(&hit, child);
    if (!b || !met) return true;
    const uint32_t metLayer = 1u << met->gameObject().layer();
    for (const Collider* c : b->colliders())
        if (owner_.layersMeet(1u << c->gameObject().layer(), metLayer) &&
            !owner_.pairIgnored(*c, *met))
            return true;
    return false;
}

void FilteredDynamicsWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (m_forceUpdateAllAabbs || o->isActive()) owner_.placeBounds(o);
    }
}

}  // namespace engine
