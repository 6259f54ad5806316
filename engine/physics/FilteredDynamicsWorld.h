// Bullet's discrete dynamics world with one addition: between collision detection and the
// solver, the physics world filters contact points collider by collider and sets their
// combined friction and bounciness. Internal to engine/physics.
#pragma once

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace engine {

class PhysicsWorld;

class FilteredDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    FilteredDynamicsWorld(PhysicsWorld& owner, btDispatcher* dispatcher,
                          btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                          btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), owner_(owner) {}

protected:
    void solveConstraints(btContactSolverInfo& info) override;

private:
    PhysicsWorld& owner_;
};

}  // namespace engine
