#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Engine.h"
#include "engine/physics/BroadphaseRenewal.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeBox.h"
#include "engine/physics/VehicleRaycaster.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

/// How far a still collider's loose box reaches ahead of it, past the margin all round, per
/// margin it moved since its last box [>= 0; 0: the same margin all round].
constexpr float kLooseLeadPerMargin = 2;

/// Poses that differ by less than this are the same (m, and quaternion components).
constexpr float kPoseEpsilon = 1e-5f;

bool samePose(const Vec3& p1, const Quat& q1, const Vec3& p2, const Quat& q2) {
    return (p1 - p2).sqrLength() < kPoseEpsilon * kPoseEpsilon &&
           std::fabs(Quat::dot(q1, q2)) > 1 - kPoseEpsilon;
}

bool sameScale(const Vec3& a, const Vec3& b) {
    return (a - b).sqrLength() < kPoseEpsilon * kPoseEpsilon;
}

/// Volume of a primitive Bullet shape, m³ (for the mass split of a compound).
float volumeOf(const btCollisionShape& s) {
    constexpr float kPi = 3.14159265f;
    switch (s.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<const btBoxShape&>(s).getHalfExtentsWithMargin();
            return 8 * h.x() * h.y() * h.z();
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            float r = static_cast<const btSphereShape&>(s).getRadius();
            return 4.0f / 3.0f * kPi * r * r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(s);
            float r = c.getRadius(), hh = c.getHalfHeight();
            return kPi * r * r * 2 * hh + 4.0f / 3.0f * kPi * r * r * r;
        }
        case CYLINDER_SHAPE_PROXYTYPE: {
            btVector3 h = static_cast<const btCylinderShape&>(s).getHalfExtentsWithMargin();
            return kPi * h.x() * h.x() * 2 * h.y();
        }
        default:
            return 1;
    }
}

int depthOf(const GameObject& g) {
    int d = 0;
    for (const GameObject* p = g.parent(); p; p = p->parent())
        ++d;
    return d;
}

/// `t` is the transform whose bits `held` keeps.
bool sameBits(const float (&held)[16], const btTransform& t) {
    static_assert(sizeof(btTransform) == sizeof held);
    return std::memcmp(held, &t, sizeof held) == 0;
}

bool sameBits(const Vec3& a, const Vec3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameBits(const Quat& a, const Quat& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

/// `p` is the origin `t` holds, bit for bit (as toBt put it there).
bool sameOrigin(const Vec3& p, const btTransform& t) {
    static_assert(sizeof p == 3 * sizeof(btScalar));
    return std::memcmp(&p, t.getOrigin().m_floats, sizeof p) == 0;
}

/// The component's transform without the call Component::transform() costs.
Transform& poseOf(const Component& c) {
    return c.gameObject().transform();
}

/// A box kept as eight floats: all four lanes of each corner, as Bullet left them.
void holdBox(float (&held)[8], const btVector3& lo, const btVector3& hi) {
    std::memcpy(held, lo.m_floats, sizeof lo.m_floats);
    std::memcpy(held + 4, hi.m_floats, sizeof hi.m_floats);
}
void readBox(const float (&held)[8], btVector3& lo, btVector3& hi) {
    std::memcpy(lo.m_floats, held, sizeof lo.m_floats);
    std::memcpy(hi.m_floats, held + 4, sizeof hi.m_floats);
}

/// Renewal rules (PairRefused): every pair refused, or every one left to the filter.
bool refusesAll(const btBroadphaseProxy*) {
    return true;
}
bool refusesNone(const btBroadphaseProxy*) {
    return false;
}

template <class T>
void eraseValue(std::vector<T*>& v, const T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& owner)
    : filter(owner), world(owner, &dispatcher, &broadphase, &solver, &config) {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    for (int other : {CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE}) {
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, other, &spherePrimitive);
        dispatcher.registerCollisionCreateFunc(other, SPHERE_SHAPE_PROXYTYPE, &spherePrimitive);
        dispatcher.registerCollisionCreateFunc(other, TRIANGLE_SHAPE_PROXYTYPE, &convexTriangle);
        dispatcher.registerCollisionCreateFunc(TRIANGLE_SHAPE_PROXYTYPE, other, &convexTriangle);
    }
    // Static objects sleep and only the objects that move get new bounds each step.
    world.setForceUpdateAllAabbs(false);
}

// ---------------------------------------------------------------- lifetime

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine),
      impl_(std::make_unique<Impl>(*this)),
      contacts_(std::make_unique<Contacts>()) {
    std::fill(std::begin(layerMasks_), std::end(layerMasks_), kAllLayers);
    impl_->world.setGravity(toBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
    // The engine tears scenes down before its modules, so this is rare: whatever is still in
    // the world leaves it in Bullet's order (constraints, vehicles, then bodies and objects).
    while (!joints_.empty())
        removeJoint(*joints_.back());
    while (!wheels_.empty())
        removeWheel(*wheels_.back());
    while (!colliders_.empty())
        removeCollider(*colliders_.back());
    while (!bodies_.empty())
        removeBody(*bodies_.back(), true);
}

btCollisionWorld& PhysicsWorld::bulletWorld() {
    return impl_->world;
}

void PhysicsWorld::placeMoved(Collider& c) {
    if (c.object_) placeBounds(c.object_.get());
}

void PhysicsWorld::placeBounds(btCollisionObject* o) {
    if (!o->getBroadphaseHandle()) return;  // a sensor, outside Bullet's world
    // Loose bounds for colliders without a body (triggers, and solid colliders that code or
    // animation moves): a pair is only a candidate, its contacts come from the shapes and
    // their distance, and what a moved collider must wake is found from its tight box
    // (wakeAround). Bodies keep Bullet's tight bounds, so that their pairs and islands
    // persist, wake and sleep as before; all but a kinematic body of triggers alone (a sight
    // sphere riding a soldier), which wakes nothing and pushes nothing.
    if (o->getUserIndex() != kObjectCollider) {
        Rigidbody* owner = ownerBody(o);
        if (!sensesOnly(owner)) {
            placeTight(o, owner);
            return;
        }
    }
    btVector3 lo, hi;
    shapeBox(*o->getCollisionShape(), o->getWorldTransform(), lo, hi);
    placeLoose(o, lo, hi);
}

void PhysicsWorld::placeTight(btCollisionObject* o, Rigidbody* owner) {
    // Bullet's updateSingleAabb step for step, its setAabb as renewBounds: a kinematic body
    // mostly comes back with the box it holds (every step for Bullet's own pass over the
    // awake objects), and a body without solid colliders (a sight sphere's) pairs with
    // nothing (needsPair), so its box's searches need not ask the filter. A dynamic body's
    // box also covers its interpolated pose (Bullet's continuous rule), its pairs all left to
    // the filter.
    if (!o->isStaticOrKinematicObject()) {
        const bool continuous = impl_->world.getDispatchInfo().m_useContinuous;
        if (!renewObjectBounds(impl_->broadphase, *o, continuous, &refusesNone))
            impl_->world.updateSingleAabb(o);  // Bullet's own handling of a runaway size
        return;
    }
    // Its compound's box where it was last worked out, when the body has not moved since
    // (Bullet's own pass meets an awake kinematic body at every step).
    Rigidbody* b = owner && owner->body_.get() == o ? owner : nullptr;
    const btTransform& t = o->getWorldTransform();
    btVector3 lo, hi;
    if (b && b->boxHeld_ && sameBits(b->boxHeldAt_, t)) {
        readBox(b->heldBox_, lo, hi);
    } else {
        o->getCollisionShape()->getAabb(t, lo, hi);
        if (b) {
            std::memcpy(b->boxHeldAt_, &t, sizeof b->boxHeldAt_);
            holdBox(b->heldBox_, lo, hi);
            b->boxHeld_ = true;
        }
    }
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    if (!o->isStaticObject() && !((hi - lo).length2() < btScalar(kLooseBoundsLimit))) {
        impl_->world.updateSingleAabb(o);  // Bullet's own handling of a runaway size
        return;
    }
    const bool pairsWithNothing = owner && owner->members_.empty();
    renewBounds(impl_->broadphase, static_cast<btDbvtProxy*>(o->getBroadphaseHandle()), lo, hi,
                pairsWithNothing ? &refusesAll : &refusesNone);
}

void PhysicsWorld::placeLoose(btCollisionObject* o, btVector3 lo, btVector3 hi) {
    btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    if (!((hi - lo).length2() < btScalar(kLooseBoundsLimit))) {
        impl_->world.updateSingleAabb(o);  // Bullet's own handling of a runaway size
        return;
    }
    // Still inside the loose box: the same box again, which keeps the proxy among the moving
    // ones without a new pair search. Pairs are only candidates (every contact and query
    // tests the shapes), so a larger box changes no result.
    const btVector3& setLo = proxy->m_aabbMin;
    const btVector3& setHi = proxy->m_aabbMax;
    const bool inside = lo.x() >= setLo.x() && lo.y() >= setLo.y() && lo.z() >= setLo.z() &&
                        hi.x() <= setHi.x() && hi.y() <= setHi.y() && hi.z() <= setHi.z();
    if (inside) {
        keepMoving(impl_->broadphase, static_cast<btDbvtProxy*>(proxy), &impl_->dispatcher);
        return;
    }
    const btVector3 half = (hi - lo) * 0.5f;
    const float margin =
        std::max(kLooseMargin, kLooseMarginPerSize * std::max({half.x(), half.y(), half.z()}));
    const btVector3 grown(margin, margin, margin);
    const auto* c = static_cast<const Collider*>(o->getUserPointer());
    if (o->getUserIndex() != kObjectCollider || c->isTrigger_ || motionOf(o) != Motion::Static) {
        impl_->broadphase.setAabb(proxy, lo - grown, hi + grown, &impl_->dispatcher);
        return;
    }
    // A solid collider that stands still to Bullet (an animated body part). Its box also
    // reaches ahead, along the way it left the old one, so that a part carried along by its
    // walking owner lasts about twice as long: it pairs only with dynamic bodies and triggers,
    // whose contacts come from the shapes, so no result depends on its size.
    const btVector3 shift = (lo + hi - setLo - setHi) * 0.5f;
    btVector3 below = grown, above = grown;
    for (int i = 0; i < 3; ++i) {
        const float ahead = kLooseLeadPerMargin * std::min(std::fabs(shift[i]), margin);
        (shift[i] > 0 ? above : below)[i] += ahead;
    }
    // The filter refuses it with every other static object, and with every one neither
    // dynamic nor a trigger (needsPair), which is most of what its box meets.
    renewBounds(impl_->broadphase, static_cast<btDbvtProxy*>(proxy), lo - below, hi + above,
                [](const btBroadphaseProxy* other) {
                    // Refused unless dynamic, or a trigger that is not static (motionOf's
                    // rules, asked only as far as the answer needs).
                    const auto* ob = static_cast<const btCollisionObject*>(other->m_clientObject);
                    if (ob->getUserIndex() == kObjectCollider) {
                        const auto* oc = static_cast<const Collider*>(ob->getUserPointer());
                        if (oc->isTrigger_) return motionOf(ob) == Motion::Static;
                        const Rigidbody* body = oc->body_;
                        return !(body && !body->isKinematic_ && !oc->isController());
                    }
                    const Rigidbody* owner = ownerBody(ob);
                    return !(owner && !owner->isKinematic_);
                });
}

inline bool PhysicsWorld::looseHolds(const btBroadphaseProxy* proxy, const btVector3& lo,
                                     const btVector3& hi) {
#if defined(__SSE2__)
    // placeLoose's sums lane by lane, its size in the same order (the fourth lanes unused).
    const __m128 threshold = _mm_set1_ps(gContactBreakingThreshold);
    const __m128 wideLo = _mm_sub_ps(_mm_loadu_ps(lo.m_floats), threshold);
    const __m128 wideHi = _mm_add_ps(_mm_loadu_ps(hi.m_floats), threshold);
    const __m128 d = _mm_sub_ps(wideHi, wideLo);
    const __m128 d2 = _mm_mul_ps(d, d);
    const float size = _mm_cvtss_f32(d2) + _mm_cvtss_f32(_mm_shuffle_ps(d2, d2, 1)) +
                       _mm_cvtss_f32(_mm_movehl_ps(d2, d2));
    if (!(size < btScalar(kLooseBoundsLimit))) return false;
    const __m128 inside = _mm_and_ps(_mm_cmpge_ps(wideLo, _mm_loadu_ps(proxy->m_aabbMin.m_floats)),
                                     _mm_cmple_ps(wideHi, _mm_loadu_ps(proxy->m_aabbMax.m_floats)));
    return (_mm_movemask_ps(inside) & 7) == 7;
#else
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    const btVector3 wideLo = lo - threshold;
    const btVector3 wideHi = hi + threshold;
    if (!((wideHi - wideLo).length2() < btScalar(kLooseBoundsLimit))) return false;
    const btVector3& setLo = proxy->m_aabbMin;
    const btVector3& setHi = proxy->m_aabbMax;
    return wideLo.x() >= setLo.x() && wideLo.y() >= setLo.y() && wideLo.z() >= setLo.z() &&
           wideHi.x() <= setHi.x() && wideHi.y() <= setHi.y() && wideHi.z() <= setHi.z();
#endif
}

namespace {

/// keepMoving for a proxy among the moving ones, inline where the sync places moved colliders.
inline void relinkMoving(btDbvtBroadphase& bp, btDbvtProxy* proxy) {
    ++bp.m_updates_call;
    btDbvtProxy*& from = bp.m_stageRoots[proxy->stage];
    if (proxy->links[0])
        proxy->links[0]->links[1] = proxy->links[1];
    else
        from = proxy->links[1];
    if (proxy->links[1]) proxy->links[1]->links[0] = proxy->links[0];
    btDbvtProxy*& to = bp.m_stageRoots[bp.m_stageCurrent];
    proxy->stage = bp.m_stageCurrent;
    proxy->links[0] = nullptr;
    proxy->links[1] = to;
    if (to) to->links[0] = proxy;
    to = proxy;
}

}  // namespace

void keepMoving(btDbvtBroadphase& bp, btDbvtProxy* proxy, btDispatcher* dispatcher) {
    if (proxy->stage == btDbvtBroadphase::STAGECOUNT) {
        // Among the resting ones: Bullet moves it back and searches its pairs.
        const btVector3 lo = proxy->m_aabbMin, hi = proxy->m_aabbMax;
        bp.setAabb(proxy, lo, hi, dispatcher);
        return;
    }
    // What setAabb does for the box it holds (one its tree leaf contains: no tree update, no
    // pair search), without the work of finding that out: the proxy goes to the front of the
    // current stage's list, where each step looks for the ones left unmoved.
    relinkMoving(bp, proxy);
}

inline void PhysicsWorld::placeMoved(btCollisionObject* o, btBroadphaseProxy* proxy,
                                     const btVector3& lo, const btVector3& hi) {
    if (!looseHolds(proxy, lo, hi)) {
        placeLoose(o, lo, hi);
        return;
    }
    auto* moving = static_cast<btDbvtProxy*>(proxy);
    if (moving->stage == btDbvtBroadphase::STAGECOUNT)
        keepMoving(impl_->broadphase, moving, &impl_->dispatcher);
    else
        relinkMoving(impl_->broadphase, moving);
}

bool PhysicsWorld::sensesOnly(const Rigidbody* b) {
    if (!b || !b->isKinematic_ || b->members_.empty()) return false;
    return std::all_of(b->members_.begin(), b->members_.end(),
                       [](const Collider* c) { return c->isTrigger_; });
}

Log& PhysicsWorld::log() const {
    return engine_.log();
}

void PhysicsWorld::setGravity(const Vec3& g) {
    if (!isFinite(g)) {
        log().warning("physics: gravity ({0}, {1}, {2}) refused", g.x, g.y, g.z);
        return;
    }
    gravity_ = g;
    impl_->world.setGravity(toBt(g));  // also every body that uses world gravity
    for (Rigidbody* b : bodies_)
        if (b->body_) b->body_->activate(true);
}

// ---------------------------------------------------------------- colliders

Rigidbody* PhysicsWorld::findBody(const GameObject& start) const {
    // Every moved collider asks again each step: the remembered per-class cast keeps the walk
    // up its parents short.
    for (const GameObject* g = &start; g; g = g->parent())
        for (const auto& comp : g->components())
            if (auto* rb = componentAs<Rigidbody>(comp.get()); rb && rb->world_ == this) return rb;
    return nullptr;
}

Rigidbody* PhysicsWorld::findBody(const Collider& c) const {
    return c.isController() ? nullptr : findBody(c.gameObject());
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.world_) return;
    c.world_ = this;
    if (!c.serial_) c.serial_ = nextSerial_++;
    c.worldSlot_ = colliders_.size();
    colliders_.push_back(&c);
    attach(c);
    c.transform().position();  // clean, so that the next move bumps the version
    c.syncedVersion_ = c.transform().version();
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (c.world_ != this) return;
    purgePairs(c);
    detach(c);
    c.shape_.reset();
    Collider* last = colliders_.back();
    colliders_[c.worldSlot_] = last;
    last->worldSlot_ = c.worldSlot_;
    colliders_.pop_back();
    c.world_ = nullptr;
}

void PhysicsWorld::colliderChanged(Collider& c) {
    if (c.world_ != this) return;
    detach(c);
    c.shape_.reset();
    attach(c);
    c.transform().position();
    c.syncedVersion_ = c.transform().version();
}

/// The shape pose of `c` relative to the object of `b`: position in metres, unscaled. `offset`
/// is c.centerOffset(): with it, c.worldCenter()'s sums from the pose read here.
static void bodyLocalPose(const Collider& c, const Vec3& offset, const Rigidbody& b, Vec3& pos,
                          Quat& rot) {
    const Transform& bt = poseOf(b);
    const Transform& ct = poseOf(c);
    const Quat inv = bt.rotation().inverse();
    const Vec3 centre =
        Transform::composePoint(ct.position(), ct.rotation(), ct.lossyScale(), offset);
    pos = inv * (centre - bt.position());
    rot = (inv * ct.rotation()).normalized();
}

void PhysicsWorld::attach(Collider& c) {
    contacts_->restingHeld = false;  // its pairs may name other objects and children now
    c.builtScale_ = c.worldScale();
    c.shape_ = c.buildShape(c.builtScale_);
    Rigidbody* b = findBody(c);
    c.bodyCheckedAt_ = engine_.reparentCount();
    c.body_ = b;
    if (!c.shape_) return;  // nothing to simulate (an empty mesh); it stays listed
    c.shape_->setUserPointer(&c);
    c.layerBit_ = 1u << c.gameObject().layer();
    c.isMesh_ = c.shapeKind() == ColliderShape::Mesh;
    if (b) bodyLocalPose(c, c.centerOffset(), *b, c.bodyLocalPosition_, c.bodyLocalRotation_);
    if (b && !c.isTrigger_ && c.shapeKind() != ColliderShape::Mesh) {
        b->members_.push_back(&c);
        rebuildCompound(*b);
        return;
    }
    placeStandalone(c);
    if (b) {
        b->riders_.push_back(&c);
        updateRiders(*b);
    }
}

void PhysicsWorld::placeStandalone(Collider& c) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(c.shape_.get());
    o->setUserPointer(&c);
    o->setUserIndex(kObjectCollider);
    int flags = c.isTrigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    const bool moving = c.body_ || c.isController();
    flags |= moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o->setCollisionFlags(flags);
    Vec3 p = c.worldCenter();
    Quat q = c.worldRotation();
    if (!isFinite(p) || !isFinite(q)) {
        log().warning("physics: '{0}' has a non-finite pose; its collider waits at the origin",
                      c.gameObject().name());
        p = Vec3::zero();
        q = Quat::identity();
    }
    btTransform t = toBt(p, q);
    o->setWorldTransform(t);
    o->setInterpolationWorldTransform(t);
    c.boxHeld_ = false;  // another object, maybe another shape
    c.simulated_ = o.get();
    c.isSensor_ = sensorRule(c);
    if (c.isSensor_) {
        // Kept out of the broadphase: its wide box would sit in the way of every moved box
        // and every ray. It rides its body as always and is met at each step.
        o->forceActivationState(DISABLE_DEACTIVATION);
        sensors_.push_back(o.get());
        c.object_ = std::move(o);
        refreshSensorLayers();
        return;
    }
    impl_->world.addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter,
                                    btBroadphaseProxy::AllFilter);
    // Static objects sleep: Bullet then skips them unless something awake comes near.
    if (c.isController())
        o->forceActivationState(DISABLE_DEACTIVATION);
    else if (!moving)
        o->forceActivationState(ISLAND_SLEEPING);
    c.object_ = std::move(o);
}

void PhysicsWorld::detach(Collider& c) {
    contacts_->restingHeld = false;
    Rigidbody* b = c.body_;
    if (b && std::find(b->members_.begin(), b->members_.end(), &c) != b->members_.end()) {
        eraseValue(b->members_, &c);
        c.childIndex_ = -1;
        c.simulated_ = nullptr;
        rebuildCompound(*b);
    }
    if (c.object_) {
        dropObject(c);
        if (b) eraseValue(b->riders_, &c);
    }
    c.body_ = nullptr;
    c.simulated_ = nullptr;
}

void PhysicsWorld::dropObject(Collider& c) {
    if (c.isSensor_) {
        std::erase(sensors_, c.object_.get());
        c.isSensor_ = false;
        refreshSensorLayers();
    } else {
        impl_->world.removeCollisionObject(c.object_.get());
    }
    c.object_.reset();
}

bool PhysicsWorld::sensorRule(const Collider& c) const {
    return sensorsApart_ && c.isTrigger_ && c.body_ && c.body_->isKinematic_ && !c.isController() &&
           c.shape_ && c.shape_->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
}

void PhysicsWorld::refreshSensorLayers() {
    sensorLayers_ = 0;
    for (const btCollisionObject* o : sensors_)
        sensorLayers_ |= static_cast<const Collider*>(o->getUserPointer())->layerBit_;
}

void PhysicsWorld::setSensorsApart(bool on) {
    if (on == sensorsApart_) return;
    sensorsApart_ = on;
    const std::vector<Collider*> all = colliders_;
    for (Collider* c : all)
        if (c->object_ && c->isSensor_ != sensorRule(*c)) colliderChanged(*c);
}

void PhysicsWorld::purgePairs(const Collider& c) {
    // Leaving the world ends its contacts silently: no exit reaches anyone.
    contacts_->purge(c);
    const uint64_t s = c.serial_;
    std::erase_if(ignoredPairs_,
                  [s](uint64_t k) { return (k >> 32) == s || (k & 0xffffffffu) == s; });
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::addBody(Rigidbody& b) {
    if (b.world_) return;
    b.world_ = this;
    b.worldSlot_ = bodies_.size();
    bodies_.push_back(&b);
    b.depth_ = depthOf(b.gameObject());
    b.compound_ = std::make_unique<btCompoundShape>(false, 0);
    b.boxHeld_ = b.ridersPlaced_ = false;  // a new body and compound
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound_.get());
    b.body_ = std::make_unique<btRigidBody>(info);
    b.body_->setUserPointer(&b);
    b.body_->setUserIndex(kObjectBody);
    b.appliedCenterOfMass_ = Vec3::zero();
    const Transform& t = b.transform();
    btTransform bt = toBt(t.position(), t.rotation());
    b.body_->setWorldTransform(bt);
    b.body_->setInterpolationWorldTransform(bt);
    b.applyMotionSettings();
    impl_->world.addRigidBody(b.body_.get());
    b.applyMotionSettings();  // Bullet sets world gravity on add; our flags win
    b.body_->setLinearVelocity(toBt(b.velocity_));
    b.body_->setAngularVelocity(toBt(b.angularVelocity_));

    // Colliders below it that were static or rode a farther body now belong to it.
    std::vector<Collider*> below;
    std::vector<const GameObject*> stack{&b.gameObject()};
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        for (const auto& comp : g->components())
            if (auto* c = componentAs<Collider>(comp.get()); c && c->world_ == this)
                below.push_back(c);
        for (size_t i = 0; i < g->childCount(); ++i)
            stack.push_back(g->child(i));
    }
    for (Collider* c : below)
        if (findBody(*c) != c->body_) {
            detach(*c);
            c->shape_.reset();
            attach(*c);
        }
    rebuildCompound(b);
    for (WheelCollider* w : wheels_)
        if (w->body_ != &b && findBody(w->gameObject()) == &b) {
            if (w->body_) {
                Rigidbody* old = w->body_;
                eraseValue(old->wheels_, w);
                rebuildVehicle(*old);
            }
            w->body_ = &b;
            b.wheels_.push_back(w);
        }
    rebuildVehicle(b);
    for (Joint* j : joints_)
        if (j->connectedBody.get() == &b || &j->gameObject() == &b.gameObject()) j->pending_ = true;
    recordSynced(b);
}

void PhysicsWorld::removeBody(Rigidbody& b, bool dying) {
    if (b.world_ != this) return;
    for (Joint* j : joints_)
        if (j->bodyA_ == &b || j->bodyB_ == &b) {
            dropJoint(*j);
            j->pending_ = true;  // made again when both bodies are back
        }
    b.vehicle_.reset();  // before its chassis leaves
    std::vector<WheelCollider*> wheels = std::move(b.wheels_);
    b.wheels_.clear();
    for (WheelCollider* w : wheels) {
        w->body_ = nullptr;
        w->index_ = -1;
    }
    b.velocity_ = fromBt(b.body_->getLinearVelocity());
    b.angularVelocity_ = fromBt(b.body_->getAngularVelocity());
    b.world_ = nullptr;  // findBody no longer sees it
    std::vector<Collider*> moved = b.members_;
    moved.insert(moved.end(), b.riders_.begin(), b.riders_.end());
    b.members_.clear();
    for (Collider* c : b.riders_)
        dropObject(*c);
    b.riders_.clear();
    impl_->world.removeRigidBody(b.body_.get());
    for (Collider* c : moved) {
        c->childIndex_ = -1;
        c->body_ = nullptr;
        c->simulated_ = nullptr;
    }
    b.body_.reset();
    b.compound_.reset();
    Rigidbody* last = bodies_.back();
    bodies_[b.worldSlot_] = last;
    last->worldSlot_ = b.worldSlot_;
    bodies_.pop_back();
    for (Collider* c : moved) {
        if (dying) {
            removeCollider(*c);
        } else {
            c->shape_.reset();
            attach(*c);  // static now, or on a body further up
            c->transform().position();
            c->syncedVersion_ = c->transform().version();
        }
    }
    if (!dying)
        for (WheelCollider* w : wheels)
            if (Rigidbody* nb = findBody(w->gameObject())) {
                w->body_ = nb;
                nb->wheels_.push_back(w);
                rebuildVehicle(*nb);
            }
}

void PhysicsWorld::bodyChanged(Rigidbody& b) {
    if (b.world_ != this || !b.body_) return;
    // Bullet sorts bodies into static, kinematic and dynamic when they are added.
    impl_->world.removeRigidBody(b.body_.get());
    b.applyMotionSettings();
    impl_->world.addRigidBody(b.body_.get());
    b.applyMotionSettings();
    if (b.vehicle_) b.body_->activate(true);
    // A body turned kinematic or dynamic makes sensors of its sphere triggers or ends them.
    const std::vector<Collider*> riders = b.riders_;
    for (Collider* c : riders)
        if (c->isSensor_ != sensorRule(*c)) colliderChanged(*c);
}

void PhysicsWorld::rebuildCompound(Rigidbody& b) {
    if (!b.compound_) return;
    btCompoundShape& cs = *b.compound_;
    while (cs.getNumChildShapes() > 0)
        cs.removeChildShapeByIndex(cs.getNumChildShapes() - 1);

    std::vector<float> volumes;
    float total = 0;
    Vec3 weighted;
    uint32_t layers = 0;
    for (Collider* c : b.members_) {
        float v = volumeOf(*c->shape_);
        volumes.push_back(v);
        total += v;
        weighted += c->bodyLocalPosition_ * v;
        layers |= 1u << c->gameObject().layer();
    }
    b.layerBits_ = layers;
    const Vec3 com = b.centerOfMassSet_ ? b.centerOfMass_
                     : total > 0        ? weighted / total
                                        : Vec3::zero();
    const float mass = std::clamp(b.mass_, Rigidbody::kMinMass, Rigidbody::kMaxMass);
    Vec3 inertia;
    for (size_t i = 0; i < b.members_.size(); ++i) {
        Collider* c = b.members_[i];
        c->simulated_ = b.body_.get();
        c->childPosition_ = c->bodyLocalPosition_ - com;
        c->childRotation_ = c->bodyLocalRotation_;
        cs.addChildShape(toBt(c->childPosition_, c->childRotation_), c->shape_.get());
        c->childIndex_ = int(i);
        // Each child's inertia turned into the body's axes, moved to the centre of mass; the
        // products of inertia are left out.
        const float m = total > 0 ? mass * volumes[i] / total : 0;
        btVector3 local(0, 0, 0);
        c->shape_->calculateLocalInertia(m, local);
        const Quat& r = c->bodyLocalRotation_;
        const Vec3 axes[3] = {r * Vec3::right(), r * Vec3::up(), r * Vec3::forward()};
        const Vec3 d = c->bodyLocalPosition_ - com;
        for (int k = 0; k < 3; ++k) {
            float sum = 0;
            for (int j = 0; j < 3; ++j)
                sum += axes[j][k] * axes[j][k] * local[j];
            const float dk = d[k];
            const float shift = m * (d.sqrLength() - dk * dk);
            (k == 0 ? inertia.x : k == 1 ? inertia.y : inertia.z) += sum + shift;
        }
    }
    if (b.members_.empty()) {
        // No shape: a solid ball half a metre across.
        const float i = 0.4f * mass * 0.25f * 0.25f;
        inertia = {i, i, i};
    }
    b.inertia_ = inertia;
    cs.recalculateLocalAabb();
    b.boxHeld_ = false;  // another compound

    // Keep the object where it is while the body's origin moves to the new centre of mass.
    btTransform t = b.body_->getWorldTransform();
    const Vec3 shift = com - b.appliedCenterOfMass_;
    t.setOrigin(t.getOrigin() + t.getBasis() * toBt(shift));
    b.body_->setWorldTransform(t);
    b.body_->setInterpolationWorldTransform(t);
    const bool moved = shift.sqrLength() > kPoseEpsilon * kPoseEpsilon;
    b.appliedCenterOfMass_ = com;
    if (b.members_.size() == 1) {
        b.body_->setUserPointer(b.members_[0]);
        b.body_->setUserIndex(kObjectSoleChild);
    } else {
        b.body_->setUserPointer(&b);
        b.body_->setUserIndex(kObjectBody);
    }
    b.applyMotionSettings();
    if (b.body_->getBroadphaseHandle()) {
        impl_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(
            b.body_->getBroadphaseHandle(), &impl_->dispatcher);
        impl_->world.updateSingleAabb(b.body_.get());
    }
    updateRiders(b);
    if (moved) rebuildJoints(b);
}

void PhysicsWorld::updateRiders(Rigidbody& b, bool again) {
    if (b.riders_.empty() || !b.body_) return;
    const btTransform& bodyT = b.body_->getWorldTransform();
    // A kinematic body between its moves (the second step of a frame) gives its riders the
    // transforms they hold: the same sums of the same inputs.
    const bool held = again && b.ridersPlaced_ && sameBits(b.ridersPlacedAt_, bodyT) &&
                      sameBits(b.ridersPlacedCom_, b.appliedCenterOfMass_);
    btTransform origin;
    if (!held) {
        origin = bodyT * btTransform(btQuaternion::getIdentity(), toBt(-b.appliedCenterOfMass_));
        std::memcpy(b.ridersPlacedAt_, &bodyT, sizeof b.ridersPlacedAt_);
        b.ridersPlacedCom_ = b.appliedCenterOfMass_;
        b.ridersPlaced_ = true;
    }
    const int state = b.isKinematic_ || b.body_->isActive() ? ACTIVE_TAG : ISLAND_SLEEPING;
    for (Collider* c : b.riders_) {
        // Held, a rider keeps the transform it has (its interpolated one is the same).
        if (!held) {
            const btTransform t = origin * toBt(c->bodyLocalPosition_, c->bodyLocalRotation_);
            c->object_->setWorldTransform(t);
            c->object_->setInterpolationWorldTransform(t);
        }
        c->object_->forceActivationState(b.isKinematic_ ? DISABLE_DEACTIVATION : state);
        placeBounds(c->object_.get());
    }
}

// ---------------------------------------------------------------- joints and wheels

void PhysicsWorld::addJoint(Joint& j) {
    if (j.world_) return;
    j.world_ = this;
    joints_.push_back(&j);
    j.pending_ = true;  // made at the next step, once its fields are set
}

void PhysicsWorld::removeJoint(Joint& j) {
    if (j.world_ != this) return;
    dropJoint(j);
    eraseValue(joints_, &j);
    j.world_ = nullptr;
}

void PhysicsWorld::dropJoint(Joint& j) {
    if (j.constraint_) {
        impl_->world.removeConstraint(j.constraint_.get());
        j.constraint_.reset();
    }
    j.bodyA_ = j.bodyB_ = nullptr;
}

void PhysicsWorld::buildJoint(Joint& j) {
    dropJoint(j);
    if (j.world_ != this) return;
    j.pending_ = true;
    Rigidbody* a = nullptr;
    for (const auto& comp : j.gameObject().components())
        if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->world_ == this) a = rb;
    Rigidbody* b = j.connectedBody.get();
    if (!a || (b && b->world_ != this) || a == b) return;  // made when both are in the world
    const Transform& ta = j.transform();
    const Vec3 anchor = ta.transformPoint(j.anchor);
    Vec3 axis = ta.transformDirection(j.axis).normalized();
    if (axis.sqrLength() < 0.5f) axis = ta.right();
    Vec3 second = ta.transformDirection(j.secondaryAxis());
    second = (second - axis * Vec3::dot(second, axis)).normalized();
    if (second.sqrLength() < 0.5f) {
        second =
            Vec3::cross(axis, std::fabs(axis.y) < 0.9f ? Vec3::up() : Vec3::right()).normalized();
    }
    const Vec3 third = Vec3::cross(axis, second);
    btMatrix3x3 basis(axis.x, second.x, third.x, axis.y, second.y, third.y, axis.z, second.z,
                      third.z);
    const btTransform frame(basis, toBt(anchor));
    const btTransform frameA = a->body_->getWorldTransform().inverse() * frame;
    const btTransform frameB = b ? b->body_->getWorldTransform().inverse() * frame : frame;
    j.constraint_ = j.makeConstraint(*a->body_, b ? b->body_.get() : nullptr, frameA, frameB);
    if (!j.constraint_) return;
    impl_->world.addConstraint(j.constraint_.get(), !j.enableCollision);
    j.pending_ = false;
    j.bodyA_ = a;
    j.bodyB_ = b;
    a->body_->activate(true);
    if (b) b->body_->activate(true);
}

void PhysicsWorld::rebuildJoints(const Rigidbody& b) {
    // Joints made with this body are made again before the next step: their frames follow
    // its new centre of mass.
    for (Joint* j : joints_)
        if (j->constraint_ && (j->bodyA_ == &b || j->bodyB_ == &b)) j->pending_ = true;
}

void PhysicsWorld::addWheel(WheelCollider& w) {
    if (w.world_) return;
    w.world_ = this;
    wheels_.push_back(&w);
    if (Rigidbody* b = findBody(w.gameObject())) {
        w.body_ = b;
        b->wheels_.push_back(&w);
        rebuildVehicle(*b);
    }
}

void PhysicsWorld::removeWheel(WheelCollider& w) {
    if (w.world_ != this) return;
    if (Rigidbody* b = w.body_) {
        eraseValue(b->wheels_, &w);
        rebuildVehicle(*b);
    }
    w.body_ = nullptr;
    w.index_ = -1;
    eraseValue(wheels_, &w);
    w.world_ = nullptr;
}

// ---------------------------------------------------------------- vehicles

void PhysicsWorld::rebuildVehicle(Rigidbody& b) {
    b.vehicle_.reset();
    if (b.wheels_.empty() || !b.body_) return;
    auto v = std::make_unique<Vehicle>();
    v->raycaster = std::make_unique<VehicleRaycaster>(*this, b);
    v->vehicle = std::make_unique<btRaycastVehicle>(v->tuning, b.body_.get(), v->raycaster.get());
    v->vehicle->setCoordinateSystem(0, 1, 2);  // right X, up Y, forward Z
    for (size_t i = 0; i < b.wheels_.size(); ++i) {
        // Placeholder geometry: prepareVehicle sets every value before each step.
        v->vehicle->addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f,
                             0.5f, v->tuning, false);
        b.wheels_[i]->index_ = int(i);
    }
    // Not one of Bullet's actions: prepareVehicle runs it before the step, so its spring
    // impulses and gravity meet in the same integration (a car at rest reads no velocity).
    b.vehicle_ = std::move(v);
    prepareVehicle(b, Time::kDefaultFixedStep);
    for (int i = 0; i < b.vehicle_->vehicle->getNumWheels(); ++i)
        b.vehicle_->vehicle->updateWheelTransform(i, false);
}

void PhysicsWorld::prepareVehicle(Rigidbody& b, float step) {
    btRaycastVehicle& v = *b.vehicle_->vehicle;
    b.vehicle_->raycaster->clear();
    const btTransform bodyT = b.body_->getWorldTransform();
    const btTransform inv = bodyT.inverse();
    const float chassisMass =
        b.isKinematic_ ? 1.0f : std::clamp(b.mass_, Rigidbody::kMinMass, Rigidbody::kMaxMass);
    bool driven = false;
    for (WheelCollider* w : b.wheels_) {
        btWheelInfo& info = v.getWheelInfo(w->index_);
        const float radius = std::max(w->radius, WheelCollider::kMinRadius);
        const float travel = std::max(w->suspensionDistance, WheelCollider::kMinSuspension);
        const float target = std::clamp(w->suspensionSpring.targetPosition, 0.0f, 1.0f);
        // The spring rests `target` of the way up the travel; Bullet's spring pushes from
        // its rest length, so the rest length is the extension where the force is zero.
        const float rest = std::max(travel * (1 - target), WheelCollider::kMinSuspension);
        info.m_chassisConnectionPointCS = inv * toBt(w->transform().transformPoint(w->center));
        info.m_wheelDirectionCS = btVector3(0, -1, 0);
        info.m_wheelAxleCS = btVector3(-1, 0, 0);
        info.m_suspensionRestLength1 = rest;
        info.m_maxSuspensionTravelCm = rest * 100;  // down to fully compressed
        info.m_wheelsRadius = radius;
        // Bullet's stiffness and damping are per unit of chassis mass.
        info.m_suspensionStiffness = std::max(w->suspensionSpring.spring, 0.0f) / chassisMass;
        info.m_wheelsDampingCompression = std::max(w->suspensionSpring.damper, 0.0f) / chassisMass;
        info.m_wheelsDampingRelaxation = info.m_wheelsDampingCompression;
        info.m_maxSuspensionForce = 1e9f;
        info.m_frictionSlip = std::max(w->friction, 0.0f);
        info.m_rollInfluence = 0.1f;  // keeps tall chassis from rolling over in turns
        v.setSteeringValue(w->steerAngle * mathf::kDeg2Rad, w->index_);
        v.applyEngineForce(w->motorTorque / radius, w->index_);
        // Bullet's brake is the largest rolling-friction impulse per step.
        v.setBrake(std::max(w->brakeTorque, 0.0f) / radius * step, w->index_);
        driven |= w->motorTorque != 0 || w->steerAngle != 0;
    }
    if (driven && !b.isKinematic_) b.body_->activate(true);
}

void PhysicsWorld::finishVehicle(Rigidbody& b, float step) {
    btRaycastVehicle& v = *b.vehicle_->vehicle;
    const btTransform& bodyT = b.body_->getWorldTransform();
    for (WheelCollider* w : b.wheels_) {
        const btWheelInfo& info = v.getWheelInfo(w->index_);
        const float radius = std::max(w->radius, WheelCollider::kMinRadius);
        const float steer = w->steerAngle * mathf::kDeg2Rad;
        const btVector3 fwd = bodyT.getBasis() * btVector3(std::sin(steer), 0, std::cos(steer));
        float omega = w->rpm_ * 2 * mathf::kPi / 60;  // rad/s
        if (info.m_raycastInfo.m_isInContact) {
            const btVector3 rel =
                info.m_raycastInfo.m_contactPointWS - b.body_->getCenterOfMassPosition();
            omega = b.body_->getVelocityInLocalPoint(rel).dot(fwd) / radius;
        } else {
            // A free wheel spins up under its motor and stops under its brake.
            const float inertia = std::max(0.5f * w->mass * radius * radius, 1e-3f);
            omega += w->motorTorque / inertia * step;
            const float brake = std::max(w->brakeTorque, 0.0f) / inertia * step;
            omega = std::fabs(omega) <= brake ? 0 : omega - std::copysign(brake, omega);
        }
        w->rpm_ = omega * 60 / (2 * mathf::kPi);
    }
}

// ---------------------------------------------------------------- layers

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        log().warning("physics: layer pair ({0}, {1}) refused: layers are 0..31", a, b);
        return;
    }
    const uint32_t before = layerMasks_[a];
    if (ignore) {
        layerMasks_[a] &= ~(1u << b);
        layerMasks_[b] &= ~(1u << a);
    } else {
        layerMasks_[a] |= 1u << b;
        layerMasks_[b] |= 1u << a;
    }
    if (before == layerMasks_[a]) return;
    contacts_->rulesChanged = true;
    const uint32_t touched = (1u << a) | (1u << b);
    for (Collider* c : colliders_)
        if (c->object_ && (touched & (1u << c->gameObject().layer()))) refilter(c->object_.get());
    for (Rigidbody* r : bodies_)
        if (r->body_ && (touched & r->layerBits_)) refilter(r->body_.get());
}

bool PhysicsWorld::getIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return !(layerMasks_[a] & (1u << b));
}

uint32_t PhysicsWorld::layerCollisionMask(int layer) const {
    return layer >= 0 && layer < 32 ? layerMasks_[layer] : 0;
}

bool PhysicsWorld::layersMeet(uint32_t a, uint32_t b) const {
    for (uint32_t bits = a; bits; bits &= bits - 1)
        if (layerMasks_[__builtin_ctz(bits)] & b) return true;
    return false;
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    if (a.world_ != this || b.world_ != this || &a == &b) {
        log().warning("physics: ignoreCollision needs two colliders in the world ('{0}', '{1}')",
                      a.gameObject().name(), b.gameObject().name());
        return;
    }
    const uint64_t key = pairKey(a.serial_, b.serial_);
    const bool changed = ignore ? ignoredPairs_.insert(key).second : ignoredPairs_.erase(key) > 0;
    if (!changed) return;
    contacts_->rulesChanged = true;
    btCollisionObject* o = bulletObjectOf(a);
    if (!o) return;
    // The broadphase reads the setting only between two colliders' own objects (needsPair);
    // a pair with a body's compound stands either way, its points filtered at each step.
    if (a.object_ && b.object_)
        refilter(o);
    else if (o->getBroadphaseHandle() && !o->isStaticObject())
        o->activate(true);
}

bool PhysicsWorld::getIgnoreCollision(const Collider& a, const Collider& b) const {
    return pairIgnored(a, b);
}

bool PhysicsWorld::pairIgnored(const Collider& a, const Collider& b) const {
    return !ignoredPairs_.empty() && ignoredPairs_.count(pairKey(a.serial_, b.serial_));
}

void PhysicsWorld::refilter(btCollisionObject* o) {
    // A new broadphase proxy: its pairs are found again through the filter (a sensor has
    // none: it is filtered anew at each step).
    if (!o->getBroadphaseHandle()) return;
    impl_->world.refreshBroadphaseProxy(o);
    if (!o->isStaticObject()) o->activate(true);
}

void PhysicsWorld::layerChanged(GameObject& obj) {
    contacts_->rulesChanged = true;
    for (const auto& comp : obj.components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (!c || c->world_ != this) continue;
        c->layerBit_ = 1u << obj.layer();
        if (c->isSensor_) refreshSensorLayers();
        if (c->object_) {
            refilter(c->object_.get());
        } else if (Rigidbody* b = c->body_; b && b->body_) {
            uint32_t layers = 0;
            for (Collider* m : b->members_)
                layers |= 1u << m->gameObject().layer();
            b->layerBits_ = layers;
            refilter(b->body_.get());
        }
    }
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::syncBody(Rigidbody& b) {
    if (!b.body_) return;
    Transform& t = poseOf(b);
    // Most bodies, at most steps, were neither moved nor sent anywhere by code.
    const bool moved = t.version() != b.syncedVersion_;
    if (!moved && !b.movePending_) return;
    btRigidBody& r = *b.body_;
    const btTransform com(btQuaternion::getIdentity(), toBt(b.appliedCenterOfMass_));
    if (moved) {
        const Vec3 p = t.position();
        const Quat q = t.rotation();
        b.syncedVersion_ = t.version();
        b.depth_ = depthOf(b.gameObject());
        if (isFinite(p) && isFinite(q)) {
            // Code moved it: a teleport (a dynamic body keeps its velocity).
            const btTransform bt = toBt(p, q) * com;
            r.setWorldTransform(bt);
            r.setInterpolationWorldTransform(bt);
            r.activate(true);
            placeBounds(&r);
        } else {
            log().warning("physics: '{0}' has a non-finite pose; its body stays where it was",
                          b.gameObject().name());
        }
    }
    if (b.movePending_) {
        const btTransform now = r.getWorldTransform() * com.inverse();
        const Vec3 p = b.movePositionSet_ ? b.moveTarget_ : fromBt(now.getOrigin());
        const Quat q = b.moveRotationSet_ ? b.moveRotationTarget_ : fromBt(now.getRotation());
        const btTransform bt = toBt(p, q) * com;
        r.setWorldTransform(bt);
        if (b.isKinematic_) {
            b.kinematicTarget_ = true;  // Bullet derives the velocity that gets it there
        } else {
            r.setInterpolationWorldTransform(bt);
        }
        r.activate(true);
        b.movePending_ = b.movePositionSet_ = b.moveRotationSet_ = false;
    }
}

namespace {

/// Bullet's Intersect of `v` with the box `lo`-`hi`, the three axes at once (a NaN meets
/// nothing either way).
inline bool boxMeets(const btDbvtVolume& v, const btVector3& lo, const btVector3& hi) {
#if defined(__SSE2__)
    const __m128 below = _mm_cmple_ps(_mm_loadu_ps(v.Mins().m_floats), _mm_loadu_ps(hi.m_floats));
    const __m128 above = _mm_cmpge_ps(_mm_loadu_ps(v.Maxs().m_floats), _mm_loadu_ps(lo.m_floats));
    return (_mm_movemask_ps(_mm_and_ps(below, above)) & 7) == 7;
#else
    return Intersect(v, btDbvtVolume::FromMM(lo, hi));
#endif
}

}  // namespace

inline void PhysicsWorld::wakeAround(const btVector3& lo, const btVector3& hi) {
    // Bodies asleep on a static collider that code moved must notice it. Only dynamic bodies
    // wake, and there are few: their boxes are tested one by one, as the broadphase tree would
    // (its leaves' boxes), unless there are so many that the tree is quicker.
    if (wakeable_.empty()) return;
    if (wakeable_.size() <= kWakeScanLimit) {
        for (btCollisionObject* body : wakeable_)
            if (boxMeets(static_cast<btDbvtProxy*>(body->getBroadphaseHandle())->leaf->volume, lo,
                         hi))
                body->activate(true);
        return;
    }
    struct Wake : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* p) override {
            auto* obj = static_cast<btCollisionObject*>(p->m_clientObject);
            if (ownerBody(obj) && obj->getUserIndex() != kObjectCollider &&
                !obj->isStaticOrKinematicObject())
                obj->activate(true);
            return true;
        }
    } wake;
    impl_->broadphase.aabbTest(lo, hi, wake);
}

void PhysicsWorld::syncCollider(Collider& c) {
    Transform& t = poseOf(c);
    t.position();
    c.syncedVersion_ = t.version();
    // Only a new parent somewhere above changes the body it rides on (bodies coming and going
    // reattach their colliders themselves): the walk up is made again after one.
    const uint64_t reparents = engine_.reparentCount();
    const bool bodyMayDiffer = c.bodyCheckedAt_ != reparents;
    c.bodyCheckedAt_ = reparents;
    const Vec3 scale = t.lossyScale();
    if ((bodyMayDiffer && findBody(c) != c.body_) || !sameScale(scale, c.builtScale_)) {
        colliderChanged(c);  // another body, or a new scale: build it again
        return;
    }
    if (Rigidbody* b = c.body_) {
        Vec3 p;
        Quat q;
        bodyLocalPose(c, c.centerOffset(), *b, p, q);
        if (samePose(p, q, c.bodyLocalPosition_, c.bodyLocalRotation_)) return;
        c.bodyLocalPosition_ = p;
        c.bodyLocalRotation_ = q;
        if (c.object_)
            updateRiders(*b);
        else
            rebuildCompound(*b);
        return;
    }
    if (!c.object_) return;
    const Vec3 p = t.transformPoint(c.centerOffset());  // worldCenter, worldRotation
    const Quat q = t.rotation();
    if (!isFinite(p) || !isFinite(q)) {
        log().warning("physics: '{0}' has a non-finite pose; its collider stays where it was",
                      c.gameObject().name());
        return;
    }
    btCollisionObject& o = *c.object_;
    c.movedAtStep_ = timings_.steps;
    // A collider's own object: loose bounds, from the tight box that also finds what it wakes.
    btVector3 lo, hi;
    if (c.boxHeld_ && sameBits(q, c.heldRotation_) && sameOrigin(p, o.getWorldTransform())) {
        // The pose written again unchanged (an animated part held still): its object stands
        // where the last sync put it, the same transform from the same bits, and the box held
        // is its shape's there. No controller holds one.
        readBox(c.heldBox_, lo, hi);
        if (btBroadphaseProxy* proxy = o.getBroadphaseHandle()) placeMoved(&o, proxy, lo, hi);
        wakeAround(lo, hi);
        return;
    }
    const btTransform bt = toBt(p, q);
    o.setWorldTransform(bt);
    o.setInterpolationWorldTransform(bt);
    shapeBox(*o.getCollisionShape(), bt, lo, hi);
    if (btBroadphaseProxy* proxy = o.getBroadphaseHandle()) placeMoved(&o, proxy, lo, hi);
    // A controller moves its own object between steps; anything else stays where this put it.
    const bool controller = c.isController();
    c.boxHeld_ = !controller;
    if (controller) return;
    holdBox(c.heldBox_, lo, hi);
    c.heldRotation_ = q;
    wakeAround(lo, hi);
}

void PhysicsWorld::syncTransforms() {
    wakeable_.clear();
    for (Rigidbody* b : bodies_) {
        syncBody(*b);
        if (b->body_ && !b->body_->isStaticOrKinematicObject() && b->body_->getBroadphaseHandle())
            wakeable_.push_back(b->body_.get());
    }
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        if (poseOf(*c).version() != c->syncedVersion_) {
            syncCollider(*c);
        } else if (c->movedAtStep_ == timings_.steps - 1 && c->object_ && !c->body_) {
            // Moved once a frame at two steps a frame (an animated body part): left alone in
            // the step between, Bullet would move it to its tree of resting objects and back
            // at every step, testing it against both trees each time. Its unchanged box keeps
            // it among the moving ones at no cost. Its shape's box is the one its sync found.
            btCollisionObject* o = c->object_.get();
            btBroadphaseProxy* proxy = o->getBroadphaseHandle();
            if (c->boxHeld_ && proxy) {
                btVector3 lo, hi;
                readBox(c->heldBox_, lo, hi);
                placeMoved(o, proxy, lo, hi);
            } else {
                placeBounds(o);
            }
        }
    }
    // Joints just added or waiting for a body, once the bodies stand where code put them.
    for (size_t i = 0; i < joints_.size(); ++i) {
        Joint* j = joints_[i];
        if (j->pending_ || (j->constraint_ && j->bodyB_ != j->connectedBody.get())) buildJoint(*j);
    }
    for (Rigidbody* b : bodies_)
        if (!b->riders_.empty() && b->body_ && (b->isKinematic_ || b->body_->isActive()))
            updateRiders(*b, true);
}

void PhysicsWorld::recordSynced(Rigidbody& b) {
    b.transform().position();
    b.syncedVersion_ = b.transform().version();
    for (auto* list : {&b.members_, &b.riders_})
        for (Collider* c : *list) {
            c->transform().position();
            c->syncedVersion_ = c->transform().version();
        }
}

void PhysicsWorld::writeBack() {
    written_.clear();
    for (Rigidbody* b : bodies_) {
        if (!b->body_) continue;
        if (b->isKinematic_ ? b->kinematicTarget_ : b->body_->isActive()) written_.push_back(b);
    }
    // Parents first: a child's world pose is set after its parent has moved it.
    std::stable_sort(written_.begin(), written_.end(),
                     [](const Rigidbody* x, const Rigidbody* y) { return x->depth_ < y->depth_; });
    for (Rigidbody* b : written_) {
        b->kinematicTarget_ = false;
        const btTransform t =
            b->body_->getWorldTransform() *
            btTransform(btQuaternion::getIdentity(), toBt(-b->appliedCenterOfMass_));
        const Vec3 p = fromBt(t.getOrigin());
        const Quat q = fromBt(t.getRotation()).normalized();
        if (isFinite(p) && isFinite(q)) b->transform().setPositionAndRotation(p, q);
    }
    for (Rigidbody* b : written_) {
        recordSynced(*b);
        updateRiders(*b, true);
    }
}

void PhysicsWorld::fixedStep(float step) {
    if (!(step > 0) || !std::isfinite(step)) return;
    Clock::time_point t0 = Clock::now();
    syncTransforms();
    for (Rigidbody* b : bodies_) {
        if (!b->body_) continue;
        b->stepStartVelocity_ = fromBt(b->body_->getLinearVelocity());
        if (b->vehicle_) {
            prepareVehicle(*b, step);
            if (b->isKinematic_ || b->body_->isActive()) b->vehicle_->vehicle->updateVehicle(step);
        }
    }
    timings_.syncMs = msSince(t0);

    Clock::time_point t1 = Clock::now();
    freshTriggerContacts();
    impl_->world.stepSimulation(step, 0, step);  // one step of exactly `step` seconds
    timings_.stepMs = msSince(t1);

    Clock::time_point t2 = Clock::now();
    for (Rigidbody* b : bodies_) {
        if (!b->body_ || b->isKinematic_ || !b->body_->isActive()) continue;
        btVector3 w = b->body_->getAngularVelocity();
        const float max = std::max(b->maxAngularVelocity_, 0.0f);
        if (w.length2() > max * max) b->body_->setAngularVelocity(w * (max / w.length()));
        if (b->vehicle_) finishVehicle(*b, step);
        // Bullet counts the time at rest and puts a body to sleep past its own wait: a body
        // that waits less is moved to the end of that wait.
        if (b->sleepDelay_ < Rigidbody::kMaxSleepDelay &&
            b->body_->getDeactivationTime() >= b->sleepDelay_ &&
            b->body_->getDeactivationTime() < gDeactivationTime)
            b->body_->setDeactivationTime(gDeactivationTime);
    }
    writeBack();
    // Objects at rest gather in one of Bullet's trees, added one by one; rebuilt whole once
    // it has grown by a quarter, it answers queries faster. Colliders moved once a frame at
    // two steps a frame (animated body parts) leave and rejoin it at every step, so it is
    // rebuilt at most once every kRestingRebuildSteps.
    btDbvt& resting = impl_->broadphase.m_sets[1];
    if (resting.m_leaves > treeLeavesOptimized_ + std::max(16, treeLeavesOptimized_ / 4) &&
        (timings_.restingTreeRebuilds == 0 ||
         timings_.steps - treeRebuiltAt_ >= kRestingRebuildSteps)) {
        resting.optimizeTopDown();
        treeLeavesOptimized_ = resting.m_leaves;
        treeRebuiltAt_ = timings_.steps;
        ++timings_.restingTreeRebuilds;
    } else if (resting.m_leaves < treeLeavesOptimized_ / 2) {
        treeLeavesOptimized_ = resting.m_leaves;
    }
    timings_.writeBackMs = msSince(t2);

    Clock::time_point t3 = Clock::now();
    collectContacts();
    deliverContacts();
    timings_.contactsMs = msSince(t3);
    ++timings_.steps;
}

}  // namespace engine
