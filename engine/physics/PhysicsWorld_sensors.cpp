// PhysicsWorld: the sensors, sphere triggers riding kinematic bodies, kept out of Bullet's
// broadphase. A sight sphere's wide box in Bullet's tree sits in the way of every moved box
// and every ray; met here instead, once a step, against the boxes of the objects on the
// layers they meet, then shape by shape as Bullet's narrow phase would, they give the touches
// Bullet would have given.
#include <algorithm>

#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

bool boxesMeet(const btVector3& lo1, const btVector3& hi1, const btVector3& lo2,
               const btVector3& hi2) {
    return lo1.x() <= hi2.x() && hi1.x() >= lo2.x() && lo1.y() <= hi2.y() && hi1.y() >= lo2.y() &&
           lo1.z() <= hi2.z() && hi1.z() >= lo2.z();
}

}  // namespace

uint32_t PhysicsWorld::layerBitsOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kObjectCollider)
        return static_cast<const Collider*>(o->getUserPointer())->layerBit_;
    const int kind = o->getUserIndex();
    if (kind == kObjectBody) return static_cast<const Rigidbody*>(o->getUserPointer())->layerBits_;
    if (kind == kObjectSoleChild) {
        const Rigidbody* b = static_cast<const Collider*>(o->getUserPointer())->body_;
        return b ? b->layerBits_ : 0;
    }
    return 0;
}

std::span<const btCollisionObject* const> PhysicsWorld::sensorsFor(const QueryFilter& f) const {
    if (!f.triggers || !(f.layerMask & sensorLayers_)) return {};
    return sensors_;
}

void PhysicsWorld::senseTriggers() {
    Contacts& cs = *contacts_;
    cs.sensed.clear();
    if (sensors_.empty()) return;
    uint32_t met = 0;  // the layers any sensor meets
    for (uint32_t bits = sensorLayers_; bits; bits &= bits - 1)
        met |= layerMasks_[__builtin_ctz(bits)];
    // The boxes the broadphase holds: Bullet's detection of this step has just renewed those
    // of everything awake, and each holds its shape with Bullet's contact margin or more.
    std::vector<Contacts::Target>& targets = cs.targets;
    targets.clear();
    const btCollisionObjectArray& objects = impl_->world.getCollisionObjectArray();
    // What of the pair filter (needsPair) depends on the target alone is settled here, once;
    // a sensor is a kinematic trigger, so no static pair and no solid one is left out.
    for (int i = 0, n = objects.size(); i < n; ++i) {
        const btCollisionObject* o = objects[i];
        const btBroadphaseProxy* p = o->getBroadphaseHandle();
        const uint32_t layers = layerBitsOf(o);
        if (!p || !(layers & met)) continue;
        const Collider* c = o->getUserIndex() == kObjectCollider
                                ? static_cast<const Collider*>(o->getUserPointer())
                                : nullptr;
        const Rigidbody* b = ownerBody(o);
        if (c ? staticGround(c, motionOf(o)) : !b || b->members_.empty()) continue;
        targets.push_back({p->m_aabbMin, p->m_aabbMax, o, c, b, layers, false});
    }
    if (met & sensorLayers_)  // sensors that meet other sensors
        for (const btCollisionObject* o : sensors_) {
            const auto* c = static_cast<const Collider*>(o->getUserPointer());
            btVector3 lo, hi;
            o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
            targets.push_back({lo, hi, o, c, c->body_, c->layerBit_, true});
        }
    if (targets.empty()) return;
    std::sort(
        targets.begin(), targets.end(),
        [](const Contacts::Target& x, const Contacts::Target& y) { return x.lo.x() < y.lo.x(); });
    // Bullet's own box for a sensor reached at least this far past the sphere.
    const btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold,
                          gContactBreakingThreshold);
    for (const btCollisionObject* so : sensors_) {
        Collider* s = static_cast<Collider*>(so->getUserPointer());
        const uint32_t meets = layerMasks_[__builtin_ctz(s->layerBit_)];
        if (!(meets & met)) continue;
        btVector3 lo, hi;
        s->shape_->getAabb(s->object_->getWorldTransform(), lo, hi);
        const btVector3 wideLo = lo - reach, wideHi = hi + reach;
        for (const Contacts::Target& t : targets) {
            if (t.lo.x() > wideHi.x()) break;
            if (!(meets & t.layers) || t.body == s->body_ ||
                !boxesMeet(t.lo, t.hi, wideLo, wideHi) ||
                (t.collider && pairIgnored(*s, *t.collider)))
                continue;
            // Two sensors meet once, from the one made first.
            if (t.sensor && t.collider->serial_ <= s->serial_) continue;
            senseObject(*s, lo, hi, t.object);
        }
    }
}

void PhysicsWorld::senseObject(Collider& s, const btVector3& sLo, const btVector3& sHi,
                               const btCollisionObject* o) {
    if (o->getUserIndex() == kObjectCollider) {
        sensorTouches(s, *static_cast<Collider*>(o->getUserPointer()), o, o->getWorldTransform(),
                      -1);
        return;
    }
    // A body's compound: Bullet tests the children whose boxes meet the sphere's.
    const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
    const btTransform& bodyPose = o->getWorldTransform();
    for (int i = 0, n = compound->getNumChildShapes(); i < n; ++i) {
        Collider* c = colliderOf(o, i);
        if (!c) continue;
        const btTransform pose = bodyPose * compound->getChildTransform(i);
        btVector3 lo, hi;
        compound->getChildShape(i)->getAabb(pose, lo, hi);
        if (boxesMeet(lo, hi, sLo, sHi)) sensorTouches(s, *c, o, pose, i);
    }
}

void PhysicsWorld::sensorTouches(Collider& s, Collider& c, const btCollisionObject* o,
                                 const btTransform& pose, int childIndex) {
    // The point filter of the step (layers, ignored pairs) and the touch rule of the contact
    // pass, as for any trigger pair.
    if (&s == &c || c.world_ != this || !c.shape_ || !layersMeet(s.layerBit_, c.layerBit_) ||
        pairIgnored(s, c))
        return;
    const auto& sphere = static_cast<const btSphereShape&>(*s.shape_);
    const btTransform& at = s.object_->getWorldTransform();
    const btCollisionShape& shape = *c.shape_;
    const int type = shape.getShapeType();
    bool touches = false;
    if (SpherePrimitiveAlgorithm::handles(type)) {
        touches = SpherePrimitiveAlgorithm::gap(at.getOrigin(), sphere.getRadius(), shape, pose) <=
                  kContactSlop;
    } else if (type == SPHERE_SHAPE_PROXYTYPE) {
        // Bullet's sphere pair makes a point only when the spheres meet.
        const btScalar r =
            sphere.getRadius() + static_cast<const btSphereShape&>(shape).getRadius();
        touches = (at.getOrigin() - pose.getOrigin()).length() <= r;
    } else {
        // Any other shape through Bullet's own algorithm for the pair, made for this test.
        btDispatcher& d = impl_->dispatcher;
        const btCollisionObjectWrapper sw(nullptr, s.shape_.get(), s.object_.get(), at, -1, -1);
        const btCollisionObjectWrapper cw(nullptr, &shape, o, pose, -1, childIndex);
        btCollisionAlgorithm* algo =
            d.findAlgorithm(&sw, &cw, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        if (!algo) return;
        btManifoldResult result(&sw, &cw);
        algo->processCollision(&sw, &cw, impl_->world.getDispatchInfo(), &result);
        btManifoldArray manifolds;
        algo->getAllContactManifolds(manifolds);
        for (int m = 0; m < manifolds.size() && !touches; ++m)
            for (int i = 0; i < manifolds[m]->getNumContacts(); ++i)
                if (manifolds[m]->getContactPoint(i).getDistance() <= kContactSlop) touches = true;
        algo->~btCollisionAlgorithm();
        d.freeCollisionAlgorithm(algo);
    }
    if (!touches) return;
    const bool sensorFirst = s.serial_ < c.serial_;
    // A sensor never sleeps: its pairs are always awake.
    contacts_->sensed.push_back({pairKey(s.serial_, c.serial_),
                                 sensorFirst ? &s : &c,
                                 sensorFirst ? &c : &s,
                                 true,
                                 true,
                                 {}});
}

}  // namespace engine
