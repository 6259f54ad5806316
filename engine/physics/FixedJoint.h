// A weld: the connected bodies keep their relative pose (or the body its place in the world).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/Joint.h"

namespace engine {

class FixedJoint : public Behaviour<FixedJoint, Joint> {
protected:
    std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& a, btRigidBody* b,
                                                      const btTransform& frameA,
                                                      const btTransform& frameB) override;
};

}  // namespace engine
