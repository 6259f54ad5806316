// A hinge: the connected bodies turn about one axis through the anchor, within optional
// limits (door, lid, elbow).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/Joint.h"

namespace engine {

class HingeJoint : public Behaviour<HingeJoint, Joint> {
public:
    bool useLimits = false;
    float minAngle = -90.0f;  ///< degrees about `axis` from the rest pose
    float maxAngle = 90.0f;   ///< degrees

protected:
    std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& a, btRigidBody* b,
                                                      const btTransform& frameA,
                                                      const btTransform& frameB) override;
};

}  // namespace engine
