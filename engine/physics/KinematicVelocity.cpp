#include "engine/physics/KinematicVelocity.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstring>

namespace engine {

namespace {

static_assert(sizeof(btTransform) == 16 * sizeof(float) && sizeof(btVector3) == 4 * sizeof(float));

bool sameBits(const float (&held)[16], const btTransform& t) {
    return std::memcmp(held, &t, sizeof held) == 0;
}

btVector3 vectorOf(const float (&held)[4]) {
    btVector3 v;
    std::memcpy(&v, held, sizeof held);
    return v;
}

void hold(float (&held)[4], const btVector3& v) {
    std::memcpy(held, &v, sizeof held);
}

}  // namespace

void KinematicVelocity::save(btRigidBody& body, float timeStep) {
    if (timeStep == 0) return;  // Bullet leaves the body as it is
    // Bullet's result depends on the two poses and the step alone (without a motion state,
    // which would move the body first): all four lanes of each are compared.
    const btTransform& from = body.getInterpolationWorldTransform();
    const btTransform& to = body.getWorldTransform();
    if (held_ && !body.getMotionState() && std::memcmp(&step_, &timeStep, sizeof step_) == 0 &&
        sameBits(from_, from) && sameBits(to_, to)) {
        body.setLinearVelocity(vectorOf(linear_));
        body.setAngularVelocity(vectorOf(angular_));
        body.setInterpolationLinearVelocity(vectorOf(linearCopy_));
        body.setInterpolationAngularVelocity(vectorOf(angularCopy_));
        body.setInterpolationWorldTransform(to);
        return;
    }
    held_ = false;
    if (body.getMotionState()) {
        body.saveKinematicState(timeStep);
        return;
    }
    std::memcpy(from_, &from, sizeof from_);
    std::memcpy(to_, &to, sizeof to_);
    step_ = timeStep;
    body.saveKinematicState(timeStep);
    hold(linear_, body.getLinearVelocity());
    hold(angular_, body.getAngularVelocity());
    hold(linearCopy_, body.getInterpolationLinearVelocity());
    hold(angularCopy_, body.getInterpolationAngularVelocity());
    held_ = true;
}

}  // namespace engine
