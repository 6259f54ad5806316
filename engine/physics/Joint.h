// The base of the joints that tie a rigid body to another body or to its place in the world:
// ragdoll limbs, hinges and welds. The joint sits on the object of the first body.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/math/Vec.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace engine {

class PhysicsWorld;
class Rigidbody;

/// The constraint is made before the first step after the joint is enabled with both bodies
/// in the world, with the bodies' poses at that moment as the rest pose (so fields set right
/// after adding the joint count). It is made again when a body comes back into the world or
/// connectedBody changes; after changing another field at run time, call refresh().
class Joint : public Component {
public:
    static const ClassInfo& info();

    Joint();
    /// Copies the settings only; a reference to a body inside a cloned tree follows the clone.
    Joint(const Joint& o);
    Joint& operator=(const Joint&) = delete;
    ~Joint() override;

    /// The body this one is tied to; empty ties it to the world.
    Ref<Rigidbody> connectedBody;
    Vec3 anchor;                   ///< the pivot, in the object's local space
    Vec3 axis{1, 0, 0};            ///< the main axis, in the object's local space
    bool enableCollision = false;  ///< whether the two bodies still collide with each other

    /// Makes the constraint again from the current fields and poses, before the next step.
    void refresh();
    /// True while the constraint is in the simulation.
    bool isBuilt() const { return constraint_ != nullptr; }

    void onEnable() override;
    void onDisable() override;

protected:
    /// The constraint for body `a` (this joint's) and `b` (null: the world). The frames hold
    /// the pivot with X along `axis` and Y along `secondary`, in each body's own frame.
    virtual std::unique_ptr<btTypedConstraint> makeConstraint(btRigidBody& a, btRigidBody* b,
                                                              const btTransform& frameA,
                                                              const btTransform& frameB) = 0;
    /// A direction at right angles to `axis` for the frames' Y axis (local space).
    virtual Vec3 secondaryAxis() const;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btTypedConstraint> constraint_;
    Rigidbody* bodyA_ = nullptr;  ///< the bodies the built constraint ties
    Rigidbody* bodyB_ = nullptr;
    bool pending_ = false;  ///< to be made (again) before the next step
};

}  // namespace engine
