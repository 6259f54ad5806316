/*
 * Builds Bullet's hinge from the two joint frames, which makeConstraint first turns to suit
 * Bullet's convention, and gives it angle limits only when useLimits is set.
 */
#include "engine/physics/HingeJoint.h"

#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>

#include "engine/core/math/Mathf.h"

namespace engine {

std::unique_ptr<btTypedConstraint> HingeJoint::makeConstraint(btRigidBody& a, btRigidBody* b,
                                                              const btTransform& frameA,
                                                              const btTransform& frameB) {
    // Bullet's hinge turns about the frames' Z axis: turn X (our axis) onto Z.
    const btTransform toZ(btQuaternion(btVector3(0, 1, 0), mathf::kPi / 2));
    // The turn is multiplied on the right, so it happens inside each frame and the pivot stays
    // where it was.
    std::unique_ptr<btHingeConstraint> h =
        b ? std::make_unique<btHingeConstraint>(a, *b, frameA * toZ, frameB * toZ)
          : std::make_unique<btHingeConstraint>(a, frameA * toZ);
    // Bullet wants radians: -90 and 90 degrees go in as about -1.571 and 1.571.
    if (useLimits) h->setLimit(minAngle * mathf::kDeg2Rad, maxAngle * mathf::kDeg2Rad);
    return h;
}

}  // namespace engine
