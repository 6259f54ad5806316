#include "engine/physics/FilteredDynamicsWorld.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

void FilteredDynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    owner_.prepareContacts();
    btDiscreteDynamicsWorld::solveConstraints(info);
}

}  // namespace engine
