// PhysicsWorld: the sensors, sphere triggers riding kinematic bodies, kept out of Bullet's
// broadphase. A sight sphere's wide box in Bullet's tree sits in the way of every moved box
// and every ray; met here instead, once a step, against the boxes of the objects on the
// layers they meet, then shape by shape as Bullet's narrow phase would, they give the touches
// Bullet would have given.
#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereReach.h"

namespace engine {

namespace {

bool boxesMeet(const btVector3& lo1, const btVector3& hi1, const btVector3& lo2,
               const btVector3& hi2) {
#if defined(__SSE2__)
    // The three axes at once (a NaN meets nothing, as below); the fourth lane is not ours.
    const __m128 below = _mm_cmple_ps(_mm_loadu_ps(&lo1.x()), _mm_loadu_ps(&hi2.x()));
    const __m128 above = _mm_cmpge_ps(_mm_loadu_ps(&hi1.x()), _mm_loadu_ps(&lo2.x()));
    return (_mm_movemask_ps(_mm_and_ps(below, above)) & 7) == 7;
#else
    return lo1.x() <= hi2.x() && hi1.x() >= lo2.x() && lo1.y() <= hi2.y() && hi1.y() >= lo2.y() &&
           lo1.z() <= hi2.z() && hi1.z() >= lo2.z();
#endif
}

/// Bit i set where the layers `layers[i]` share one with `meets`.
int layersMeeting(const uint32_t (&layers)[4], uint32_t meets) {
#if KESTREL_FOUR_BOXES_SSE
    const __m128i shared = _mm_and_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(layers)),
                                         _mm_set1_epi32(int(meets)));
    return ~_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(shared, _mm_setzero_si128()))) & 15;
#else
    int bits = 0;
    for (int i = 0; i < 4; ++i)
        if (layers[i] & meets) bits |= 1 << i;
    return bits;
#endif
}

/// The contact hooks of the components a contact of `c` reaches: on its object and its body's.
uint32_t hooksOf(const Collider& c) {
    uint32_t hooks = c.gameObject().contactHooks();
    if (const Rigidbody* b = c.attachedRigidbody()) hooks |= b->gameObject().contactHooks();
    return hooks;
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

inline bool PhysicsWorld::usable(const Collider& c) const {
    return c.world_ == this && c.shape_;
}

inline void PhysicsWorld::noteSensed(Collider& s, Collider& c, uint32_t hooks) {
    const bool sensorFirst = s.serial_ < c.serial_;
    // A sensor never sleeps: its pairs are always awake. No component can come or go before
    // the contact pass, so whether a stay reaches anyone is known now.
    contacts_->sensed.push_back({pairKey(s.serial_, c.serial_),
                                 sensorFirst ? &s : &c,
                                 sensorFirst ? &c : &s,
                                 true,
                                 true,
                                 {},
                                 int8_t((hooks & kHookTriggerStay) != 0)});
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
    cs.children.clear();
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
        // Bullet stops renewing the box of a runaway object it takes out of the simulation.
        targets.push_back(
            {p->m_aabbMin, p->m_aabbMax, o, c, b, layers, false, c ? hooksOf(*c) : 0,
             o->getActivationState() != DISABLE_SIMULATION, c && usable(*c),
             c && c->shape_ && SpherePrimitiveAlgorithm::handles(c->shape_->getShapeType())});
    }
    if (met & sensorLayers_)  // sensors that meet other sensors
        for (const btCollisionObject* o : sensors_) {
            const auto* c = static_cast<const Collider*>(o->getUserPointer());
            btVector3 lo, hi;
            o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
            targets.push_back(
                {lo, hi, o, c, c->body_, c->layerBit_, true, hooksOf(*c), true, usable(*c),
                 c->shape_ && SpherePrimitiveAlgorithm::handles(c->shape_->getShapeType())});
        }
    if (targets.empty()) return;
    // The targets stay in the world's order, unsorted: a step then finds its touches in the
    // order the last one did while nothing enters or leaves, which lets the contact pass
    // reuse the last step's order of them. A sight sphere's box spans most of a yard, so a
    // sweep along x would spare few box tests; four at a time they are cheap.
    std::vector<Contacts::TargetBlock>& blocks = cs.targetBlocks;
    blocks.assign((targets.size() + 3) / 4, {});
    for (size_t i = 0; i < targets.size(); ++i) {
        const Contacts::Target& t = targets[i];
        Contacts::TargetBlock& b = blocks[i / 4];
        b.boxes.set(int(i % 4), t.lo, t.hi);
        b.layers[i % 4] = t.layers;
        if (t.collider && t.usable && !t.sensor && t.primitive && t.holds) b.plain |= 1 << (i % 4);
    }
    // Bullet's own box for a sensor reached at least this far past the sphere.
    const btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold,
                          gContactBreakingThreshold);
    const bool anyIgnored = !ignoredPairs_.empty();
    std::vector<Contacts::Touch>& sensed = cs.sensed;
    for (const btCollisionObject* so : sensors_) {
        Collider* s = static_cast<Collider*>(so->getUserPointer());
        const uint32_t meets = layerMasks_[__builtin_ctz(s->layerBit_)];
        if (!(meets & met)) continue;
        btVector3 lo, hi;
        s->shape_->getAabb(s->object_->getWorldTransform(), lo, hi);
        const btVector3 wideLo = lo - reach, wideHi = hi + reach;
        const uint32_t hooks = hooksOf(*s);
        const SphereReach sphere(s->object_->getWorldTransform().getOrigin(),
                                 static_cast<const btSphereShape&>(*s->shape_).getRadius(),
                                 kContactSlop);
        const SphereReach::Lanes lanes(sphere);
        const FourBoxes::Probe wide(wideLo, wideHi);
        const uint64_t serial = s->serial_;
        const Rigidbody* const rides = s->body_;
        for (size_t k = 0; k < blocks.size(); ++k) {
            const Contacts::TargetBlock& b = blocks[k];
            int near = b.boxes.meeting(wide) & layersMeeting(b.layers, meets);
            if (!near) continue;
            const SphereReach::Four reaches = SphereReach::of(lanes, b.boxes);
            // Plain targets the box settles need none of the tests below, but for the body
            // the sensor rides (and ignored pairs, rare, which take the long way).
            const int plain = anyIgnored ? 0 : b.plain;
            const int sure = plain & reaches.touches;
            near &= ~(plain & reaches.apart);
            for (; near; near &= near - 1) {
                const int lane = __builtin_ctz(unsigned(near));
                const size_t index = 4 * k + size_t(lane);
                const Contacts::Target& t = targets[index];
                if (t.body == rides) continue;
                if (sure >> lane & 1) {
                    // noteSensed, written out: most touches of a step come this way.
                    Collider* c = const_cast<Collider*>(t.collider);
                    const uint64_t other = c->serial_;
                    const bool sensorFirst = serial < other;
                    sensed.push_back({pairKey(serial, other),
                                      sensorFirst ? s : c,
                                      sensorFirst ? c : s,
                                      true,
                                      true,
                                      {},
                                      int8_t(((hooks | t.hooks) & kHookTriggerStay) != 0)});
                    continue;
                }
                if (!t.collider) {
                    senseBody(*s, sphere, meets, hooks, lo, hi, index);
                    continue;
                }
                // Its own collider: the tests of sensorTouches, less those the target's entry
                // settled once for every sensor. A sensor meets only sensors made after it, so
                // never itself.
                if (!t.usable || (t.sensor && t.collider->serial_ <= s->serial_) ||
                    (anyIgnored && pairIgnored(*s, *t.collider)))
                    continue;
                Collider& c = *const_cast<Collider*>(t.collider);
                // The box is the broadphase's, which holds its shape (else it settles
                // nothing).
                const bool settled =
                    t.primitive && t.holds && ((reaches.touches | reaches.apart) >> lane & 1);
                const bool touches =
                    settled ? (reaches.touches >> lane & 1) != 0
                            : exactlyTouches(*s, c, t.object, t.object->getWorldTransform(), -1);
                if (touches) noteSensed(*s, c, hooks | t.hooks);
            }
        }
    }
}

void PhysicsWorld::senseBody(Collider& s, const SphereReach& sphere, uint32_t meets, uint32_t hooks,
                             const btVector3& sLo, const btVector3& sHi, size_t target) {
    // A body's compound: Bullet tests the children whose boxes meet the sphere's. Where they
    // stand is the same for every sensor of the step.
    std::vector<Contacts::Child>& children = contacts_->children;
    Contacts::Target& body = contacts_->targets[target];
    const btCollisionObject* o = body.object;
    if (body.firstChild == Contacts::Target::kUnknown) {
        body.firstChild = uint32_t(children.size());
        const auto* compound = static_cast<const btCompoundShape*>(o->getCollisionShape());
        const btTransform& bodyPose = o->getWorldTransform();
        for (int i = 0, n = compound->getNumChildShapes(); i < n; ++i) {
            Collider* c = colliderOf(o, i);
            if (!c) continue;
            Contacts::Child& child = children.emplace_back();
            child.pose = bodyPose * compound->getChildTransform(i);
            compound->getChildShape(i)->getAabb(child.pose, child.lo, child.hi);
            child.collider = c;
            child.hooks = hooksOf(*c);
            child.index = i;
        }
        body.endChild = uint32_t(children.size());
    }
    for (uint32_t k = body.firstChild; k < body.endChild; ++k) {
        const Contacts::Child& child = children[k];
        if (boxesMeet(child.lo, child.hi, sLo, sHi))
            sensorTouches(s, sphere, meets, hooks | child.hooks, *child.collider, o, child.pose,
                          child.index, child.lo, child.hi);
    }
}

void PhysicsWorld::sensorTouches(Collider& s, const SphereReach& sphere, uint32_t meets,
                                 uint32_t hooks, Collider& c, const btCollisionObject* o,
                                 const btTransform& pose, int childIndex, const btVector3& lo,
                                 const btVector3& hi) {
    // The point filter of the step (layers, ignored pairs) and the touch rule of the contact
    // pass, as for any trigger pair.
    if (&s == &c || !usable(c) || !(meets & c.layerBit_) ||
        (!ignoredPairs_.empty() && pairIgnored(s, c)))
        return;
    const btCollisionShape& shape = *c.shape_;
    const int type = shape.getShapeType();
    bool touches = false;
    if (SpherePrimitiveAlgorithm::handles(type)) {
        const SphereReach::Answer r = sphere.of(lo, hi);
        touches = r == SphereReach::Answer::Touches ||
                  (r == SphereReach::Answer::Unsure && exactlyTouches(s, c, o, pose, childIndex));
    } else {
        touches = exactlyTouches(s, c, o, pose, childIndex);
    }
    if (touches) noteSensed(s, c, hooks);
}

bool PhysicsWorld::exactlyTouches(const Collider& s, const Collider& c, const btCollisionObject* o,
                                  const btTransform& pose, int childIndex) {
    const auto& sphere = static_cast<const btSphereShape&>(*s.shape_);
    const btTransform& at = s.object_->getWorldTransform();
    const btCollisionShape& shape = *c.shape_;
    const int type = shape.getShapeType();
    if (SpherePrimitiveAlgorithm::handles(type))
        return SpherePrimitiveAlgorithm::distance(at.getOrigin(), sphere.getRadius(), shape,
                                                  pose) <= kContactSlop;
    if (type == SPHERE_SHAPE_PROXYTYPE) {
        // Bullet's sphere pair makes a point only when the spheres meet.
        const btScalar r =
            sphere.getRadius() + static_cast<const btSphereShape&>(shape).getRadius();
        return (at.getOrigin() - pose.getOrigin()).length() <= r;
    }
    // Any other shape through Bullet's own algorithm for the pair, made for this test.
    btDispatcher& d = impl_->dispatcher;
    const btCollisionObjectWrapper sw(nullptr, s.shape_.get(), s.object_.get(), at, -1, -1);
    const btCollisionObjectWrapper cw(nullptr, &shape, o, pose, -1, childIndex);
    btCollisionAlgorithm* algo = d.findAlgorithm(&sw, &cw, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!algo) return false;
    btManifoldResult result(&sw, &cw);
    algo->processCollision(&sw, &cw, impl_->world.getDispatchInfo(), &result);
    btManifoldArray manifolds;
    algo->getAllContactManifolds(manifolds);
    bool touches = false;
    for (int m = 0; m < manifolds.size() && !touches; ++m)
        for (int i = 0; i < manifolds[m]->getNumContacts(); ++i)
            if (manifolds[m]->getContactPoint(i).getDistance() <= kContactSlop) touches = true;
    algo->~btCollisionAlgorithm();
    d.freeCollisionAlgorithm(algo);
    return touches;
}

}  // namespace engine
