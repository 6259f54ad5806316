#include "engine/physics/CharacterJoint.h"

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>

#include <algorithm>
#include <cmath>

#include "engine/core/math/Mathf.h"

namespace engine {

std::unique_ptr<btTypedConstraint> CharacterJoint::makeConstraint(btRigidBody& a, btRigidBody* b,
                                                                  const btTransform& frameA,
                                                                  const btTransform& frameB) {
    // Bullet's cone twist: X is the twist axis, the spans swing about Z and Y of the frames.
    std::unique_ptr<btConeTwistConstraint> c =
        b ? std::make_unique<btConeTwistConstraint>(a, *b, frameA, frameB)
          : std::make_unique<btConeTwistConstraint>(a, frameA);
    const float twist = std::max(std::fabs(lowTwistLimit), std::fabs(highTwistLimit));
    c->setLimit(swing2Limit * mathf::kDeg2Rad, swing1Limit * mathf::kDeg2Rad,
                twist * mathf::kDeg2Rad);
    return c;
}

}  // namespace engine
