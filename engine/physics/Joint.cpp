/*
 * Ties a joint's lifetime to the physics world: enabling registers it, while disabling or
 * destroying takes it out through world_, which is null when there is nothing to leave. No
 * constraint is made here; refresh() merely raises a flag.
 */
#include "engine/physics/Joint.h"

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

const ClassInfo& Joint::info() {
    static const ClassInfo kInfo = [] {
        ClassInfo ci;
        ci.name = "Joint";
        return ci;
    }();
    return kInfo;
}

Joint::Joint() = default;

// world_, the constraint and the body pointers keep their null defaults, so destroying a copy
// can't remove the original's registration.
Joint::Joint(const Joint& o)
    : Component(o),
      connectedBody(o.connectedBody),
      anchor(o.anchor),
      axis(o.axis),
      enableCollision(o.enableCollision) {}

Joint::~Joint() {
    if (world_) world_->removeJoint(*this);
}

void Joint::refresh() {
    pending_ = true;
}

void Joint::onEnable() {
    if (auto* w = engine().system<PhysicsWorld>()) w->addJoint(*this);
}

void Joint::onDisable() {
    if (world_) world_->removeJoint(*this);
}

Vec3 Joint::secondaryAxis() const {
    // Any direction not along the axis; world up unless the axis is nearly vertical.
    Vec3 a = axis.normalized();
    // 0.9 is about 26 degrees from vertical: axis (1, 0, 0) gives up, (0, 1, 0) gives forward.
    return std::fabs(a.y) < 0.9f ? Vec3::up() : Vec3::forward();
}

}  // namespace engine
