#include "engine/physics/CompoundSweepWorld.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cstring>

#include "engine/physics/ClampSweepCallback.h"
#include "engine/physics/DbvtBoxWalk.h"
#include "engine/physics/MeshSphereCast.h"

namespace engine {

namespace {

/// What Bullet's convexSweepTest does with each object the broadphase gives it.
struct SweepCandidates : btBroadphaseAabbCallback {
    const btConvexShape& shape;
    const btTransform &from, &to;
    btCollisionWorld::ConvexResultCallback& found;
    bool closedFormMeshes;

    SweepCandidates(const btConvexShape& s, const btTransform& f, const btTransform& t,
                    btCollisionWorld::ConvexResultCallback& r, bool meshes)
        : shape(s), from(f), to(t), found(r), closedFormMeshes(meshes) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (found.m_closestHitFraction == 0) return false;  // nothing comes closer
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!found.needsCollision(o->getBroadphaseHandle())) return true;
        if (!closedFormMeshes || shape.getShapeType() != SPHERE_SHAPE_PROXYTYPE ||
            !o->getCollisionShape()->isConcave()) {
            btCollisionWorld::objectQuerySingle(&shape, from, to, o, o->getCollisionShape(),
                                                o->getWorldTransform(), found, 0);
            return true;
        }
        // Bullet's cast of a small sphere against a big triangle is only as good as its
        // rounding at that size: it can miss the triangle outright, and where it hits, the
        // fraction and normal differ between machines. The closed form answers alone.
        MeshSphereCast::mesh(static_cast<const btSphereShape&>(shape).getRadius(), from.getOrigin(),
                             to.getOrigin(), *o, found);
        return true;
    }
};

}  // namespace

void CompoundSweepWorld::createPredictiveContacts(btScalar timeStep) {
    PredictiveContactsWorld::createPredictiveContacts(timeStep);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getCollisionShape()->isCompound()) predictCompound(*body, timeStep);
    }
}

void CompoundSweepWorld::integrateTransforms(btScalar timeStep) {
    // One body at a time in Bullet's order: a sweep meets the bodies before it where they
    // have just moved, as in Bullet's own loop.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getCollisionShape()->isCompound())
            integrateCompound(*body, timeStep);
        else
            integrateTransformsInternal(&m_nonStaticRigidBodies[i], 1, timeStep);
    }
    if (m_applySpeculativeContactRestitution) applySpeculativeRestitution();
}

void CompoundSweepWorld::removeRigidBody(btRigidBody* body) {
    releasePredictiveContactsOf(body);
    PredictiveContactsWorld::removeRigidBody(body);
}

void CompoundSweepWorld::removeCollisionObject(btCollisionObject* object) {
    // A rigid body comes back through removeRigidBody.
    if (!btRigidBody::upcast(object)) releasePredictiveContactsOf(object);
    PredictiveContactsWorld::removeCollisionObject(object);
}

void CompoundSweepWorld::releasePredictiveContactsOf(const btCollisionObject* object) {
    int kept = 0;
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
        btPersistentManifold* m = m_predictiveManifolds[i];
        if (m->getBody0() == object || m->getBody1() == object)
            m_dispatcher1->releaseManifold(m);
        else
            m_predictiveManifolds[kept++] = m;
    }
    m_predictiveManifolds.resize(kept);
}

bool CompoundSweepWorld::sweepMeets(const btCollisionObject&, const btCollisionObject&, int) const {
    return true;
}

btScalar CompoundSweepWorld::sweep(btRigidBody& body, const btTransform& now,
                                   const btTransform& predicted, btVector3& normal,
                                   const btCollisionObject*& met) {
    const btScalar squareMotion = (predicted.getOrigin() - now.getOrigin()).length2();
    const btScalar threshold = body.getCcdSquareMotionThreshold();
    if (!getDispatchInfo().m_useContinuous || threshold == 0 || !(threshold < squareMotion))
        return 1;
    // A hit holds the body back only where its motion goes deeper into the surface, along the
    // unit normal, than the allowed penetration: a motion no longer than that never can. The
    // slack covers the rounding of the lengths and of the normal's dot product.
    const btScalar allowed = getDispatchInfo().m_allowedCcdPenetration;
    if (allowed > 0 && squareMotion * btScalar(1.001) <= allowed * allowed) return 1;
    // A sphere of the swept radius from the body's origin, without the turn of the step.
    btSphereShape sphere(body.getCcdSweptSphereRadius());
    ClampSweepCallback found(*this, getBroadphase()->getOverlappingPairCache(), m_dispatcher1,
                             &body, now.getOrigin(), predicted.getOrigin(),
                             getDispatchInfo().m_allowedCcdPenetration);
    found.m_collisionFilterGroup = body.getBroadphaseProxy()->m_collisionFilterGroup;
    found.m_collisionFilterMask = body.getBroadphaseProxy()->m_collisionFilterMask;
    btTransform to = predicted;
    to.setBasis(now.getBasis());
    btVector3 lo, hi;
    sphereBox(sphere, now, to, lo, hi);
    walkSweep(sphere, now, to, lo, hi, found, true);
    if (!found.hasHit()) return 1;
    normal = found.m_hitNormalWorld;
    met = found.m_hitCollisionObject;
    return found.m_closestHitFraction;
}

void CompoundSweepWorld::sweepTest(const btConvexShape& shape, const btTransform& from,
                                   const btTransform& to,
                                   btCollisionWorld::ConvexResultCallback& found) {
    btVector3 lo, hi;
    turnBox(shape, from, to, lo, hi);
    walkSweep(shape, from, to, lo, hi, found, false);
}

void CompoundSweepWorld::turnBox(const btConvexShape& shape, const btTransform& from,
                                 const btTransform& to, btVector3& lo, btVector3& hi) {
    btVector3 linear, angular;
    btTransformUtil::calculateVelocity(from, to, 1, linear, angular);
    btTransform turn;
    turn.setIdentity();
    turn.setRotation(from.getRotation());
    shape.calculateTemporalAabb(turn, btVector3(0, 0, 0), angular, 1, lo, hi);
}

void CompoundSweepWorld::sphereBox(const btSphereShape& sphere, const btTransform& from,
                                   const btTransform& to, btVector3& lo, btVector3& hi) {
    // The box depends on the radius and the basis alone (`to` has `from`'s): the same bits of
    // both give the same box, and a body's sweeps before and after the solver share them.
    const btScalar radius = sphere.getRadius();
    const btMatrix3x3& basis = from.getBasis();
    for (int i = 0; i < sphereBoxCount_; ++i) {
        const SphereBox& b = sphereBoxes_[size_t(i)];
        if (std::memcmp(&b.radius, &radius, sizeof radius) == 0 &&
            std::memcmp(&b.basis, &basis, sizeof basis) == 0) {
            lo = b.lo;
            hi = b.hi;
            return;
        }
    }
    turnBox(sphere, from, to, lo, hi);
    SphereBox& b = sphereBoxes_[size_t(nextSphereBox_)];
    b = {radius, basis, lo, hi};
    nextSphereBox_ = (nextSphereBox_ + 1) % int(sphereBoxes_.size());
    if (sphereBoxCount_ < int(sphereBoxes_.size())) ++sphereBoxCount_;
}

void CompoundSweepWorld::walkSweep(const btConvexShape& shape, const btTransform& from,
                                   const btTransform& to, btVector3 lo, btVector3 hi,
                                   btCollisionWorld::ConvexResultCallback& found,
                                   bool closedFormMeshes) {
    // Bullet's convexSweepTest walks the broadphase's trees with the ray of the sweep, each
    // node's box widened by the shape's; the box of the whole sweep meets every node that ray
    // meets, and the few more it meets are objects the shape cannot reach, tested without a
    // hit. The walk's order is the ray's, so the same hit comes out, in a third of the work.
    SweepCandidates candidates(shape, from, to, found, closedFormMeshes);
    const btVector3 &a = from.getOrigin(), &b = to.getOrigin();
    lo += btVector3(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::min(a.z(), b.z()));
    hi += btVector3(std::max(a.x(), b.x()), std::max(a.y(), b.y()), std::max(a.z(), b.z()));
    // The tree broadphase's own walk, cut short once a hit at the start leaves nothing to find.
    if (getBroadphase() != castBroadphase_) {
        castBroadphase_ = getBroadphase();
        trees_ = dynamic_cast<const btDbvtBroadphase*>(castBroadphase_);
    }
    if (trees_)
        forEachProxyMeeting(*trees_, lo, hi, [&candidates](const btBroadphaseProxy* proxy) {
            return candidates.process(proxy);
        });
    else
        getBroadphase()->aabbTest(lo, hi, candidates);
}

void CompoundSweepWorld::predictCompound(btRigidBody& body, btScalar timeStep) {
    body.setHitFraction(1);
    if (!body.isActive() || body.isStaticOrKinematicObject()) return;
    btTransform predicted;
    body.predictIntegratedTransform(timeStep, predicted);
    const btTransform& now = body.getWorldTransform();
    btVector3 normal;
    const btCollisionObject* met = nullptr;
    const btScalar fraction = sweep(body, now, predicted, normal, met);
    if (!(fraction < 1)) return;
    // A point at the body's origin, as far from the surface as the sweep went to it: the
    // solver lets the body close that gap in the step, no more, and gives it no bounce.
    const btVector3 gap = (predicted.getOrigin() - now.getOrigin()) * fraction;
    btPersistentManifold* manifold = m_dispatcher1->getNewManifold(&body, met);
    m_predictiveManifolds.push_back(manifold);
    const btVector3 onMet = now.getOrigin() + gap;
    btManifoldPoint point(btVector3(0, 0, 0), met->getWorldTransform().inverse() * onMet, normal,
                          gap.dot(-normal));
    btManifoldPoint& pt = manifold->getContactPoint(manifold->addManifoldPoint(point, true));
    pt.m_combinedRestitution = 0;
    pt.m_combinedFriction = gCalculateCombinedFrictionCallback(&body, met);
    pt.m_positionWorldOnA = now.getOrigin();
    pt.m_positionWorldOnB = onMet;
}

void CompoundSweepWorld::integrateCompound(btRigidBody& body, btScalar timeStep) {
    body.setHitFraction(1);
    if (!body.isActive() || body.isStaticOrKinematicObject()) return;
    btTransform predicted;
    body.predictIntegratedTransform(timeStep, predicted);
    btVector3 normal;
    const btCollisionObject* met = nullptr;
    const btScalar fraction = sweep(body, body.getWorldTransform(), predicted, normal, met);
    if (fraction < 1) {
        // As far as the hit along the step's motion; the next step starts at the surface.
        body.setHitFraction(fraction);
        body.predictIntegratedTransform(timeStep * body.getHitFraction(), predicted);
        body.setHitFraction(0);
    }
    body.proceedToTransform(predicted);
}

void CompoundSweepWorld::applySpeculativeRestitution() {
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
        const btPersistentManifold* manifold = m_predictiveManifolds[i];
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        btRigidBody* body0 = btRigidBody::upcast(const_cast<btCollisionObject*>(o0));
        btRigidBody* body1 = btRigidBody::upcast(const_cast<btCollisionObject*>(o1));
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            const btScalar restitution = gCalculateCombinedRestitutionCallback(o0, o1);
            if (!(restitution > 0) || pt.m_appliedImpulse == 0) continue;
            const btVector3 impulse = -pt.m_normalWorldOnB * pt.m_appliedImpulse * restitution;
            if (body0)
                body0->applyImpulse(impulse,
                                    pt.getPositionWorldOnA() - o0->getWorldTransform().getOrigin());
            if (body1)
                body1->applyImpulse(-impulse,
                                    pt.getPositionWorldOnB() - o1->getWorldTransform().getOrigin());
        }
    }
}

}  // namespace engine
