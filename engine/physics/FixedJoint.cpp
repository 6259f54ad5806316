#include "engine/physics/FixedJoint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

namespace engine {

std::unique_ptr<btTypedConstraint> FixedJoint::makeConstraint(btRigidBody& a, btRigidBody* b,
                                                              const btTransform& frameA,
                                                              const btTransform& frameB) {
    // Every axis locked: the limits of a new 6-dof constraint are all zero.
    std::unique_ptr<btGeneric6DofSpring2Constraint> c =
        b ? std::make_unique<btGeneric6DofSpring2Constraint>(a, *b, frameA, frameB)
          : std::make_unique<btGeneric6DofSpring2Constraint>(a, frameA);
    for (int i = 0; i < 6; ++i)
        c->setLimit(i, 0, 0);
    return c;
}

}  // namespace engine
