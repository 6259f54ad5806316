// A ragdoll limb joint: twist about the main axis and swing of it within a cone.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/Joint.h"

namespace engine {

/// The twist range is made symmetric: its span is the larger of |lowTwistLimit| and
/// |highTwistLimit|.
class CharacterJoint : public Behaviour<CharacterJoint, Joint> {
public:
    Vec3 swingAxis{0, 1, 0};    ///< local; the second axis of the frames
    float lowTwistLimit = -20;  ///< degrees
    float highTwistLimit = 70;  ///< degrees
    float swing1Limit = 40;     ///< degrees about swingAxis
    float swing2Limit = 40;     ///< degrees about axis x swingAxis

protected:
    std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& a, btRigidBody* b,
                                                      const btTransform& frameA,
                                                      const btTransform& frameB) override;
    Vec3 secondaryAxis() const override { return swingAxis; }
};

}  // namespace engine
