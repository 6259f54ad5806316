// Bullet's discrete dynamics world (with the lighter predictive contacts' pass) whose bodies
// of compound shapes sweep too. Bullet sweeps a fast body, a sphere of its swept radius from
// its origin, to give the solver a predictive contact where it meets something and to clamp
// its step there, but only for a convex shape, although the sweep never uses the body's own
// shape; every body's shape here is a compound, so fast grenades, shells and limbs passed
// thin walls and the terrain's mesh. Compounds now get both, as Bullet gives them to convex
// bodies, which keep Bullet's own passes. Internal to engine/physics.
#pragma once

#include <array>

#include "engine/physics/PredictiveContactsWorld.h"

class btDbvtBroadphase;
class btSphereShape;

namespace engine {

class CompoundSweepWorld : public PredictiveContactsWorld {
public:
    using PredictiveContactsWorld::PredictiveContactsWorld;

    /// This step's predictive contacts (Bullet's manifolds, all of the dispatcher's too).
    const btAlignedObjectArray<btPersistentManifold*>& predictiveManifolds() const {
        return m_predictiveManifolds;
    }

    /// A body or object leaves with its predictive contacts: Bullet keeps them until the next
    /// step, naming the object freed meanwhile, where the contact passes would read it.
    void removeRigidBody(btRigidBody* body) override;
    void removeCollisionObject(btCollisionObject* object) override;

protected:
    void createPredictiveContacts(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;

    /// Whether the sweep of compound `body` may stop on `hit` (its child `child` when a
    /// compound, else -1), which Bullet's rules let through: every hit here.
    virtual bool sweepMeets(const btCollisionObject& body, const btCollisionObject& hit,
                            int child) const;
    /// Bullet's convexSweepTest of `shape`, its candidates from the box of the whole sweep.
    void sweepTest(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                   btCollisionWorld::ConvexResultCallback& found);
    /// The box about the origin that `shape` covers turning from `from`'s basis to `to`'s, as
    /// Bullet's sweep widens the ray's nodes by it.
    static void turnBox(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                        btVector3& lo, btVector3& hi);
    /// turnBox of `sphere` from `from` to `to` of the same basis, kept for the last few radii
    /// and bases asked.
    void sphereBox(const btSphereShape& sphere, const btTransform& from, const btTransform& to,
                   btVector3& lo, btVector3& hi);

private:
    friend class ClampSweepCallback;

    /// Sweeps `body` over its step (from `now` to `predicted`) if it moves fast enough; the
    /// fraction of the step to where it meets something, or 1.
    btScalar sweep(btRigidBody& body, const btTransform& now, const btTransform& predicted,
                   btVector3& normal, const btCollisionObject*& met);
    /// Bullet's predictive contact of one compound body, where its sweep meets something.
    void predictCompound(btRigidBody& body, btScalar timeStep);
    /// Bullet's step of one compound body, clamped where its sweep meets something.
    void integrateCompound(btRigidBody& body, btScalar timeStep);
    /// Bullet's bounce of the speculative contacts, after the step (off unless enabled).
    void applySpeculativeRestitution();
    /// Releases the predictive contacts naming `object`, keeping the others' order.
    void releasePredictiveContactsOf(const btCollisionObject* object);

    /// sweepTest's walk of the candidates, `lo`-`hi` the turn's box of `shape`; with
    /// `closedFormMeshes`, a sphere is swept against a mesh's triangles in closed form, not
    /// by Bullet's cast.
    void walkSweep(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                   btVector3 lo, btVector3 hi, btCollisionWorld::ConvexResultCallback& found,
                   bool closedFormMeshes);

    /// The last few boxes of sphereBox, by radius and basis, bit for bit.
    struct SphereBox {
        btScalar radius;
        btMatrix3x3 basis;
        btVector3 lo, hi;
    };
    std::array<SphereBox, 8> sphereBoxes_{};
    int sphereBoxCount_ = 0, nextSphereBox_ = 0;
    /// The broadphase last asked whether it is Bullet's tree broadphase, and the answer.
    const btBroadphaseInterface* castBroadphase_ = nullptr;
    const btDbvtBroadphase* trees_ = nullptr;
};

}  // namespace engine
