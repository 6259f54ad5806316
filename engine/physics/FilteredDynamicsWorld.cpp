#include "engine/physics/FilteredDynamicsWorld.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

void FilteredDynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    owner_.senseTriggers();
    owner_.prepareContacts();
    btDiscreteDynamicsWorld::solveConstraints(info);
}

void FilteredDynamicsWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (m_forceUpdateAllAabbs || o->isActive()) owner_.placeBounds(o);
    }
}

}  // namespace engine
