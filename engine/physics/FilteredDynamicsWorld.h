// Bullet's discrete dynamics world (with the lighter predictive contacts' pass) and these
// changes: between collision detection and the solver, the physics world meets its sensors
// with what they touch, filters contact points collider by collider and sets their combined
// friction and bounciness; the awake objects' bounds go to the broadphase through the physics
// world, which keeps loose ones for what code moves; sleeping bodies are not predicted; and
// kinematic bodies reuse the velocities of poses they held at the last step; a fast body's
// sweep stops only where one of its colliders would keep a contact. Internal to
// engine/physics.
#pragma once

#include "engine/physics/CompoundSweepWorld.h"

namespace engine {

class PhysicsWorld;

class FilteredDynamicsWorld : public CompoundSweepWorld {
public:
    FilteredDynamicsWorld(PhysicsWorld& owner, btDispatcher* dispatcher,
                          btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                          btCollisionConfiguration* config)
        : CompoundSweepWorld(dispatcher, broadphase, solver, config), owner_(owner) {}

protected:
    void solveConstraints(btContactSolverInfo& info) override;
    void predictUnconstraintMotion(btScalar timeStep) override;
    void saveKinematicState(btScalar timeStep) override;
    bool sweepMeets(const btCollisionObject& body, const btCollisionObject& hit,
                    int child) const override;

public:
    void updateAabbs() override;

private:
    PhysicsWorld& owner_;
};

}  // namespace engine
