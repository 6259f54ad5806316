// PhysicsWorld: the contact pass. Bullet's manifolds are filtered collider by collider before
// the solver, then read after the step into touching pairs; the difference with the last
// step gives enter, stay and exit, delivered once the whole step is known.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PairKeyOrder.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

/// Touches of the sensors that may differ from the last step's before their pairs are sorted
/// anew rather than renewed (and as many more per 16 touches).
constexpr size_t kSensedChangesLimit = 32;

}  // namespace

Collider* PhysicsWorld::colliderOf(const btCollisionObject* o, int childIndex) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kObjectCollider) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() == kObjectSoleChild)
        return childIndex == 0 ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
    if (o->getUserIndex() != kObjectBody) return nullptr;
    auto* b = static_cast<Rigidbody*>(o->getUserPointer());
    if (childIndex < 0 || size_t(childIndex) >= b->members_.size()) return nullptr;
    return b->members_[size_t(childIndex)];
}

Rigidbody* PhysicsWorld::ownerBody(const btCollisionObject* o) {
    if (o->getUserIndex() == kObjectBody) return static_cast<Rigidbody*>(o->getUserPointer());
    if (o->getUserIndex() == kObjectCollider || o->getUserIndex() == kObjectSoleChild)
        return static_cast<Collider*>(o->getUserPointer())->body_;
    return nullptr;
}

PhysicsWorld::Motion PhysicsWorld::motionOf(const btCollisionObject* o) {
    if (o->getUserIndex() == kObjectCollider) {
        const auto* c = static_cast<const Collider*>(o->getUserPointer());
        if (c->isController()) return Motion::Kinematic;
        if (!c->body_) return Motion::Static;
        return c->body_->isKinematic_ ? Motion::Kinematic : Motion::Dynamic;
    }
    if (const Rigidbody* b = ownerBody(o))
        return b->isKinematic_ ? Motion::Kinematic : Motion::Dynamic;
    return Motion::Static;
}

btCollisionObject* PhysicsWorld::bulletObjectOf(const Collider& c) {
    if (c.object_) return c.object_.get();
    if (c.body_ && c.childIndex_ >= 0) return c.body_->body_.get();
    return nullptr;
}

bool PhysicsWorld::staticGround(const Collider* c, Motion m) {
    return c && m == Motion::Static && !c->isTrigger_ && c->shapeKind() == ColliderShape::Mesh;
}

bool PhysicsWorld::needsPair(const btCollisionObject* a, const btCollisionObject* b) const {
    // The broadphase asks again whenever a moved box still overlaps another, most often for
    // layers that never meet (sight spheres and body parts): that test comes first, on the
    // layer bits kept beside each object.
    const Collider* ca = a->getUserIndex() == kObjectCollider
                             ? static_cast<const Collider*>(a->getUserPointer())
                             : nullptr;
    const Collider* cb = b->getUserIndex() == kObjectCollider
                             ? static_cast<const Collider*>(b->getUserPointer())
                             : nullptr;
    const Rigidbody* ba = ownerBody(a);
    const Rigidbody* bb = ownerBody(b);
    if ((!ca && !ba) || (!cb && !bb)) return false;
    const uint32_t la = ca ? ca->layerBit_ : ba->layerBits_;
    const uint32_t lb = cb ? cb->layerBit_ : bb->layerBits_;
    if (!layersMeet(la, lb)) return false;
    const Motion ma = motionOf(a), mb = motionOf(b);
    if (ma == Motion::Static && mb == Motion::Static) return false;
    if (ba && ba == bb) return false;
    const bool trigger = (ca && ca->isTrigger_) || (cb && cb->isTrigger_);
    // Without a trigger, only a dynamic body makes a contact worth computing.
    if (!trigger && ma != Motion::Dynamic && mb != Motion::Dynamic) return false;
    // A trigger never meets static mesh ground: the ground enters no zone, and a wide trigger
    // over a terrain would test every triangle under it at every step.
    if (trigger && (staticGround(ca, ma) || staticGround(cb, mb))) return false;
    if ((!ca && ba->members_.empty()) || (!cb && bb->members_.empty())) return false;
    if (ca && cb && pairIgnored(*ca, *cb)) return false;
    return true;
}

void PhysicsWorld::freshTriggerContacts() {
    // Bullet keeps a pair's points from step to step, moved with the shapes; a point along
    // the way a shape leaves can outlast the touch until the pair's boxes part. A trigger has
    // no use for them: its points are found anew at each step its pair is tested (one side
    // awake), so that it touches exactly while the shapes do.
    btDispatcher& d = impl_->dispatcher;
    for (int m = 0, n = d.getNumManifolds(); m < n; ++m) {
        btPersistentManifold* mf = d.getManifoldByIndexInternal(m);
        const btCollisionObject* o0 = mf->getBody0();
        const btCollisionObject* o1 = mf->getBody1();
        if ((o0->hasContactResponse() && o1->hasContactResponse()) ||
            (!o0->isActive() && !o1->isActive()))
            continue;
        mf->clearManifold();
    }
}

void PhysicsWorld::prepareContacts() {
    // A manifold whose objects both sleep was not tested this step (Bullet tests a pair only
    // with one side awake, and nothing wakes or sends to sleep between that test and this
    // pass): its points are the ones this pass kept and set at an earlier step, and it would
    // keep and set them the same again unless the rules changed since.
    Contacts& cs = *contacts_;
    const bool restingDone = !cs.rulesChanged;
    cs.rulesChanged = false;
    // The last collect's resting manifolds hold only if this step tests none of them: the
    // manifolds left untested now must be those, in the same order, with the same points.
    bool held = restingDone && cs.restingHeld;
    size_t rest = 0;
    btDispatcher& d = impl_->dispatcher;
    // A fast body's sweep made these, only where one of its colliders keeps contacts with the
    // collider met (FilteredDynamicsWorld::sweepMeets): their single points stay as Bullet set
    // them, without a bounce (the solver would bounce the body off before it arrives).
    const btAlignedObjectArray<btPersistentManifold*>& predictive =
        impl_->world.predictiveManifolds();
    for (int m = 0, n = d.getNumManifolds(); m < n; ++m) {
        btPersistentManifold* mf = d.getManifoldByIndexInternal(m);
        if (restingDone && !mf->getBody0()->isActive() && !mf->getBody1()->isActive()) {
            if (const int count = mf->getNumContacts(); held && count > 0) {
                held = rest < cs.resting.size() && cs.resting[rest] == Contacts::Resting{mf, count};
                ++rest;
            }
            continue;
        }
        if (predictive.size() > 0 && predictive.findLinearSearch(mf) < predictive.size()) continue;
        // A manifold's points nearly always name one pair of colliders (one child each): the
        // filter and the combined material are worked out again only where the children change.
        bool known = false, keep = false;
        int index0 = 0, index1 = 0;
        float friction = 0, restitution = 0;
        for (int i = mf->getNumContacts() - 1; i >= 0; --i) {
            btManifoldPoint& pt = mf->getContactPoint(i);
            if (!known || pt.m_index0 != index0 || pt.m_index1 != index1) {
                known = true;
                index0 = pt.m_index0;
                index1 = pt.m_index1;
                const Collider* a = colliderOf(mf->getBody0(), index0);
                const Collider* b = colliderOf(mf->getBody1(), index1);
                keep = a && b &&
                       layersMeet(1u << a->gameObject().layer(), 1u << b->gameObject().layer()) &&
                       !pairIgnored(*a, *b);
                if (keep) {
                    const PhysicsMaterial &ma = a->material_, &mb = b->material_;
                    friction = PhysicsMaterial::combine(ma.friction, ma.frictionCombine,
                                                        mb.friction, mb.frictionCombine);
                    restitution = PhysicsMaterial::combine(ma.bounciness, ma.bounceCombine,
                                                           mb.bounciness, mb.bounceCombine);
                }
            }
            if (!keep) {
                mf->removeContactPoint(i);
                continue;
            }
            pt.m_combinedFriction = friction;
            pt.m_combinedRestitution = restitution;
        }
    }
    cs.restingHeld = held && rest == cs.resting.size();
}

namespace {

/// Two lists of pairs in key order walked as one; of equal keys, the second list's first.
template <class Pair>
class PairWalk {
public:
    PairWalk(const std::vector<Pair>& x, const std::vector<Pair>& y)
        : x_(x.data()), xEnd_(x_ + x.size()), y_(y.data()), yEnd_(y_ + y.size()) {}
    bool done() const { return x_ == xEnd_ && y_ == yEnd_; }
    const Pair& operator*() const { return fromX() ? *x_ : *y_; }
    const Pair* operator->() const { return fromX() ? x_ : y_; }
    void next() {
        if (fromX())
            ++x_;
        else
            ++y_;
    }

private:
    bool fromX() const { return y_ == yEnd_ || (x_ != xEnd_ && x_->key < y_->key); }
    const Pair *x_, *xEnd_, *y_, *yEnd_;
};

}  // namespace

void PhysicsWorld::collectContacts() {
    Contacts& cs = *contacts_;
    // The sensors' touches apart: a sensor is none of Bullet's objects, so none of their keys
    // is one of Bullet's touches, and both sets of pairs merge into one in key order.
    std::vector<Contacts::Touch>& sensed = cs.sensed;
    const std::vector<Contacts::Touch>& last = cs.lastSensed;
    // A step mostly finds the sensors' touches the last one did, in the same order (see
    // senseTriggers): the same keys are the same colliders, as serials are never reused, so
    // the same pairs.
    size_t prefix = 0;
    for (const size_t n = std::min(sensed.size(), last.size());
         prefix < n && sensed[prefix].key == last[prefix].key &&
         sensed[prefix].stays == last[prefix].stays;
         ++prefix) {
    }
    const bool same = prefix == sensed.size() && prefix == last.size();
    auto sensedPair = [](const Contacts::Touch& t) -> Contacts::Pair {
        // A sensor pair is always awake.
        return {t.key, t.a, t.b, true, true, t.stays, 0, 0};
    };
    // Otherwise the few touches that differ make the pairs from the last step's, while the
    // last step met each key once (as it always does: a sensor meets a collider once).
    bool renewed = false;
    if (!same && cs.sensedPairs.size() == last.size()) {
        Contacts::SensedRenewal& r = cs.sensedRenewal;
        renewed = r.renew(last, sensed, prefix, cs.sensedPairs, cs.sensedStays, sensedPair,
                          kSensedChangesLimit + sensed.size() / 16);
        if (renewed) {
            // The last step's pairs that this one ends are the renewal's `ended` (a purge's own
            // copy of the last step's pairs, if any, is walked whole below).
            cs.sensedPairs.swap(r.pairs);
            cs.sensedStays.swap(r.stays);
            cs.lastSensed.swap(sensed);
        }
    }
    if (!same && !renewed) {
        cs.lastSensed.assign(sensed.begin(), sensed.end());
        sortByPairKey(
            sensed, [](const Contacts::Touch& t) { return t.key; }, cs.sensedOrder,
            cs.sortedSensed);
        // The last step's pairs are kept apart before these are made.
        if (!cs.prevSensedOwn) {
            cs.prevSensed.swap(cs.sensedPairs);
            cs.prevSensedOwn = true;
        }
        // A key met twice is one pair, as for Bullet's runs.
        cs.sensedPairs.clear();
        cs.sensedStays.clear();
        for (const Contacts::Touch& t : sensed)
            if (cs.sensedPairs.empty() || cs.sensedPairs.back().key != t.key) {
                if (t.stays > 0) cs.sensedStays.push_back(uint32_t(cs.sensedPairs.size()));
                cs.sensedPairs.push_back(sensedPair(t));
            }
    }
    if (!renewed) {
        cs.sensedRenewal.entered.clear();
        cs.sensedRenewal.ended.clear();
    }
    sensed.clear();
    // The touches of one manifold's points, in order; `awake`: a side of it is awake.
    auto touchesOf = [this](const btPersistentManifold& mf, bool awake,
                            std::vector<Contacts::Touch>& out) {
        const btCollisionObject* o0 = mf.getBody0();
        const btCollisionObject* o1 = mf.getBody1();
        // The colliders are looked up again only where the children change (see
        // prepareContacts).
        bool known = false, valid = false;
        int index0 = 0, index1 = 0;
        Contacts::Touch t{};
        for (int i = 0, count = mf.getNumContacts(); i < count; ++i) {
            const btManifoldPoint& pt = mf.getContactPoint(i);
            if (pt.getDistance() > kContactSlop) continue;
            if (!known || pt.m_index0 != index0 || pt.m_index1 != index1) {
                known = true;
                index0 = pt.m_index0;
                index1 = pt.m_index1;
                Collider* c0 = colliderOf(o0, index0);
                Collider* c1 = colliderOf(o1, index1);
                valid = c0 && c1 && c0 != c1 && c0->world_ == this && c1->world_ == this;
                if (valid) {
                    const bool firstIsA = c0->serial_ < c1->serial_;
                    t = {pairKey(c0->serial_, c1->serial_),
                         firstIsA ? c0 : c1,
                         firstIsA ? c1 : c0,
                         c0->isTrigger_ || c1->isTrigger_,
                         awake,
                         nullptr,
                         -1,
                         !firstIsA};
                }
            }
            if (!valid) continue;
            t.point = t.trigger ? nullptr : &pt;
            out.push_back(t);
        }
    };
    // Consecutive touches of one key make a run.
    auto addRuns = [&cs](uint32_t from) {
        for (uint32_t i = from; i < cs.touches.size(); ++i) {
            const Contacts::Touch& t = cs.touches[i];
            if (i > from && cs.runs.back().key == t.key) {
                ++cs.runs.back().count;
                cs.runs.back().awake |= t.awake;
            } else {
                cs.runs.push_back({t.key, i, 1, t.awake});
            }
        }
    };
    // The touches of the resting manifolds lead, then the others': a key's touches are all of
    // one kind (both name the same two objects), so the pairs and their points come out as in
    // Bullet's order.
    std::vector<Contacts::Resting>& restNow = cs.restingNow;
    restNow.clear();
    cs.awakeTouches.clear();
    btDispatcher& d = impl_->dispatcher;
    for (int m = 0, n = d.getNumManifolds(); m < n; ++m) {
        const btPersistentManifold* mf = d.getManifoldByIndexInternal(m);
        const int count = mf->getNumContacts();
        if (count == 0) continue;
        if (mf->getBody0()->isActive() || mf->getBody1()->isActive())
            touchesOf(*mf, true, cs.awakeTouches);
        else
            restNow.push_back({mf, count});
    }
    std::vector<Contacts::Run>& runs = cs.runs;
    if (cs.restingHeld && restNow == cs.resting) {
        cs.touches.resize(cs.restingTouches);
        runs.assign(cs.restingRuns.begin(), cs.restingRuns.end());
    } else {
        cs.touches.clear();
        for (const Contacts::Resting& r : restNow)
            touchesOf(*r.manifold, false, cs.touches);
        cs.restingTouches = uint32_t(cs.touches.size());
        cs.resting.swap(restNow);
        runs.clear();
        addRuns(0);
        cs.restingRuns.assign(runs.begin(), runs.end());
        cs.restingHeld = true;
    }
    cs.touches.insert(cs.touches.end(), cs.awakeTouches.begin(), cs.awakeTouches.end());
    addRuns(cs.restingTouches);
    // Grouped into pairs in key order, so that the delivery order does not depend on Bullet's;
    // a pair's points stay in the order Bullet gave them. Sorted are the runs of one key
    // (about a manifold each) by key and place, not the touches: the same order, far fewer
    // moves.
    sortByPairKey(
        runs, [](const Contacts::Run& r) { return r.key; }, cs.runOrder, cs.sortedRuns);
    std::vector<Contacts::Pair>& bullet = cs.bulletPairs;
    bullet.clear();
    for (uint32_t r = 0; r < runs.size(); ++r) {
        const Contacts::Run& run = runs[r];
        if (r == 0 || run.key != runs[r - 1].key) {
            const Contacts::Touch& t = cs.touches[run.first];
            // The first point's trigger, as both sides are the same colliders.
            bullet.push_back({t.key, t.a, t.b, t.trigger, false, t.stays, r, r});
        }
        Contacts::Pair& p = bullet.back();
        p.awake |= run.awake;
        p.endRun = r + 1;
    }
    // A pair's points are made only for the events that carry them, from the touches of this
    // step (only this step's pairs carry points).
    auto pointsOf = [&](const Contacts::Pair& p) {
        std::vector<ContactPoint> points;
        if (p.trigger) return points;
        for (uint32_t r = p.firstRun; r < p.endRun; ++r)
            for (uint32_t i = runs[r].first, end = runs[r].first + runs[r].count; i < end; ++i) {
                const Contacts::Touch& t = cs.touches[i];
                const btManifoldPoint& pt = *t.point;
                // Bullet's normal points from body 1 to body 0.
                const Vec3 nrm = fromBt(pt.m_normalWorldOnB);
                points.push_back(
                    {(fromBt(pt.getPositionWorldOnA()) + fromBt(pt.getPositionWorldOnB())) * 0.5f,
                     t.flipped ? -nrm : nrm, pt.getDistance()});
            }
        return points;
    };
    auto velocityOf = [](const Collider& c) {
        return c.body_ && c.body_->body_ ? c.body_->stepStartVelocity_ : Vec3::zero();
    };
    auto event = [&](Contacts::Kind kind, const Contacts::Pair& p, bool withPoints) {
        cs.events.push_back({kind, p.trigger, p.a, p.b, velocityOf(*p.b) - velocityOf(*p.a),
                             withPoints ? pointsOf(p) : std::vector<ContactPoint>{}});
    };
    // A stay reaches the components of both sides' objects and their bodies' objects: when
    // none of them takes it, none is made (most trigger pairs, such as sight spheres, are
    // watched for their enter and exit alone).
    auto staysWanted = [](const Contacts::Pair& p) {
        const uint32_t hook = p.trigger ? kHookTriggerStay : kHookCollisionStay;
        for (const Collider* c : {p.a, p.b}) {
            if (c->gameObject().contactHooks() & hook) return true;
            if (const Rigidbody* b = c->body_; b && (b->gameObject().contactHooks() & hook))
                return true;
        }
        return false;
    };

    cs.events.clear();
    size_t kept = 0;  // pairs of the last step met again
    auto meetAgain = [&](const Contacts::Pair& now, const Contacts::Pair& before) {
        ++kept;
        if (before.trigger != now.trigger) {
            event(Contacts::Kind::Exit, before, false);
            event(Contacts::Kind::Enter, now, true);
        } else if (now.awake && (now.stays >= 0 ? now.stays > 0 : staysWanted(now))) {
            event(Contacts::Kind::Stay, now, true);
        }
    };
    // The step's pairs are the sensors' and Bullet's, walked as one list in key order; the
    // last step's likewise. Their enters and stays come in the order of the step's pairs,
    // then the exits in the order of the last step's.
    // The sensors' pairs the renewal found new to this step, and those it ended (else none).
    const std::vector<uint32_t>& entered = cs.sensedRenewal.entered;
    const std::vector<Contacts::Pair>& ended = cs.sensedRenewal.ended;
    // A collider that became a sensor or stopped being one (its body turned kinematic or
    // dynamic) takes its pairs from one list to the other: then the last step's sensor pairs,
    // which the renewal kept, are walked whole.
    if (!cs.prevSensedOwn && (!entered.empty() || !ended.empty())) {
        auto among = [](const std::vector<Contacts::Pair>& pairs, uint64_t key) {
            const auto at =
                std::lower_bound(pairs.begin(), pairs.end(), key,
                                 [](const Contacts::Pair& p, uint64_t k) { return p.key < k; });
            return at != pairs.end() && at->key == key;
        };
        const bool crossed =
            std::any_of(ended.begin(), ended.end(),
                        [&](const Contacts::Pair& p) { return among(bullet, p.key); }) ||
            std::any_of(entered.begin(), entered.end(),
                        [&](uint32_t i) { return among(cs.prevBullet, cs.sensedPairs[i].key); });
        if (crossed) {
            cs.prevSensed.swap(cs.sensedRenewal.pairs);
            cs.prevSensedOwn = true;
        }
    }
    // Where a purge or the above kept the last step's sensor pairs apart, all are walked.
    const std::vector<Contacts::Pair>& prevSensed = cs.prevSensed;
    if (!cs.prevSensedOwn) {
        // The sensors' pairs are the last step's, less the ended ones, with the entered ones:
        // of those met again, only those that take stays have an event. Bullet's are found
        // among the last step's Bullet pairs (none of their keys is a sensor's).
        const std::vector<Contacts::Pair>& sensors = cs.sensedPairs;
        const uint32_t* stay = cs.sensedStays.data();
        const uint32_t* const stayEnd = stay + cs.sensedStays.size();
        const uint32_t* enter = entered.data();
        const uint32_t* const enterEnd = enter + entered.size();
        // The sensors' events of the pairs below `key` (all of them with `all`), in key order.
        auto sensorsBelow = [&](uint64_t key, bool all) {
            for (;;) {
                const uint32_t s = stay != stayEnd ? *stay : UINT32_MAX;
                const uint32_t e = enter != enterEnd ? *enter : UINT32_MAX;
                const uint32_t at = std::min(s, e);
                if (at == UINT32_MAX || (!all && sensors[at].key >= key)) return;
                if (at == e) {
                    event(Contacts::Kind::Enter, sensors[at], true);
                    ++enter;
                    if (at == s) ++stay;
                } else {
                    event(Contacts::Kind::Stay, sensors[at], true);
                    ++stay;
                }
            }
        };
        const Contacts::Pair* was = cs.prevBullet.data();
        const Contacts::Pair* const wasEnd = was + cs.prevBullet.size();
        kept = sensors.size() - entered.size();
        for (const Contacts::Pair& now : bullet) {
            sensorsBelow(now.key, false);
            while (was != wasEnd && was->key < now.key)
                ++was;
            if (was == wasEnd || was->key != now.key)
                event(Contacts::Kind::Enter, now, true);
            else
                meetAgain(now, *was);
        }
        sensorsBelow(0, true);
    } else {
        PairWalk<Contacts::Pair> was(prevSensed, cs.prevBullet);
        for (PairWalk<Contacts::Pair> now(cs.sensedPairs, bullet); !now.done(); now.next()) {
            while (!was.done() && was->key < now->key)
                was.next();
            if (was.done() || was->key != now->key)
                event(Contacts::Kind::Enter, *now, true);
            else
                meetAgain(*now, *was);
        }
    }
    // Most steps end no pair: then every pair of the last step was met above.
    if (!cs.prevSensedOwn) {
        if (kept < cs.sensedPairs.size() - entered.size() + ended.size() + cs.prevBullet.size()) {
            // The sensors' pairs ended are known; Bullet's are those not among this step's.
            const Contacts::Pair* is = bullet.data();
            const Contacts::Pair* const isEnd = is + bullet.size();
            for (PairWalk<Contacts::Pair> old(ended, cs.prevBullet); !old.done(); old.next()) {
                while (is != isEnd && is->key < old->key)
                    ++is;
                if (is == isEnd || is->key != old->key) event(Contacts::Kind::Exit, *old, false);
            }
        }
    } else if (kept < prevSensed.size() + cs.prevBullet.size()) {
        PairWalk<Contacts::Pair> is(cs.sensedPairs, bullet);
        for (PairWalk<Contacts::Pair> old(prevSensed, cs.prevBullet); !old.done(); old.next()) {
            while (!is.done() && is->key < old->key)
                is.next();
            if (is.done() || is->key != old->key) event(Contacts::Kind::Exit, *old, false);
        }
    }
    cs.prevBullet.swap(bullet);
    cs.prevSensedOwn = false;
}

void PhysicsWorld::Contacts::purge(const Collider& c) {
    restingHeld = false;
    const auto names = [&](const Pair& p) { return p.a == &c || p.b == &c; };
    std::erase_if(prevBullet, names);
    // The sensors' pairs of the last step are made apart from this step's, which are found
    // anew.
    if (!prevSensedOwn && std::any_of(sensedPairs.begin(), sensedPairs.end(), names)) {
        prevSensed.assign(sensedPairs.begin(), sensedPairs.end());
        prevSensedOwn = true;
    }
    if (prevSensedOwn) std::erase_if(prevSensed, names);
    std::erase_if(sensed, [&](const Touch& t) { return t.a == &c || t.b == &c; });
}

namespace {

/// Calls `fn` on every component of the receiver's object and, when the collider rides on a
/// body elsewhere in the hierarchy, of the body's object; enabled or not. Each is checked
/// again before its call: earlier callbacks may have destroyed or deactivated things.
/// `comps` is scratch space, kept by the caller so that a step's events allocate nothing.
template <class Fn>
void deliverTo(Collider& receiver, std::vector<Ref<Component>>& comps, Fn&& fn) {
    Ref<GameObject> targets[2] = {&receiver.gameObject(), nullptr};
    if (Rigidbody* b = receiver.attachedRigidbody();
        b && &b->gameObject() != &receiver.gameObject())
        targets[1] = &b->gameObject();
    for (Ref<GameObject>& t : targets) {
        if (!t || !t->activeInHierarchy()) continue;
        comps.clear();
        for (const auto& c : t->components())
            comps.emplace_back(c.get());
        for (Ref<Component>& c : comps)
            if (c && t && t->activeInHierarchy()) fn(*c);
    }
}

Collision collisionFor(const Collider& other, const Vec3& relativeVelocity,
                       std::vector<ContactPoint> points) {
    Collision c;
    c.collider = const_cast<Collider*>(&other);
    c.rigidbody = other.attachedRigidbody();
    c.gameObject = c.rigidbody ? &c.rigidbody->gameObject() : &other.gameObject();
    c.relativeVelocity = relativeVelocity;
    c.contacts = std::move(points);
    return c;
}

}  // namespace

void PhysicsWorld::deliverContacts() {
    std::vector<Contacts::Event> events = std::move(contacts_->events);
    contacts_->events.clear();
    using Kind = Contacts::Kind;
    std::vector<Ref<Component>>& comps = contacts_->receivers;
    for (Contacts::Event& e : events) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? e.a.get() : e.b.get();
            Collider* other = side == 0 ? e.b.get() : e.a.get();
            if (!self || !other) break;
            if (e.trigger) {
                Ref<Collider> otherRef = other;
                deliverTo(*self, comps, [&](Component& c) {
                    if (!otherRef) return;
                    if (e.kind == Kind::Enter)
                        c.onTriggerEnter(*otherRef);
                    else if (e.kind == Kind::Stay)
                        c.onTriggerStay(*otherRef);
                    else
                        c.onTriggerExit(*otherRef);
                });
                continue;
            }
            std::vector<ContactPoint> points = e.points;
            if (side == 1)
                for (ContactPoint& p : points)
                    p.normal = -p.normal;
            const Collision col = collisionFor(
                *other, side == 0 ? e.relativeVelocity : -e.relativeVelocity, std::move(points));
            deliverTo(*self, comps, [&](Component& c) {
                if (e.kind == Kind::Enter)
                    c.onCollisionEnter(col);
                else if (e.kind == Kind::Stay)
                    c.onCollisionStay(col);
                else
                    c.onCollisionExit(col);
            });
        }
    }
    // The next step's events reuse the storage.
    events.clear();
    if (contacts_->events.empty()) contacts_->events.swap(events);
}

}  // namespace engine
