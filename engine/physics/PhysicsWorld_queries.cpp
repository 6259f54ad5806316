// PhysicsWorld: rays, shape casts and overlaps. Candidates come from Bullet's broadphase
// tree; each collider (compound children one by one) is then tested exactly, primitives by
// their own formulas and the rest through Bullet's narrow phase.
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

namespace {

/// Sweeps report contact this close to the start as overlapping at the start, m.
constexpr float kStartOverlap = 1e-4f;

/// Collects the broadphase objects whose boxes (grown by the cast shape's box) the segment
/// crosses, with the distance at which it enters each box.
struct RayCollector : btBroadphaseRayCallback {
    std::vector<std::pair<float, const btCollisionObject*>>& out;
    btVector3 from, dir, grow;

    RayCollector(std::vector<std::pair<float, const btCollisionObject*>>& o, const btVector3& a,
                 const btVector3& b, const btVector3& growBy)
        : out(o), from(a), grow(growBy) {
        btVector3 d = b - a;
        dir = d.normalized();
        for (int k = 0; k < 3; ++k) {
            m_rayDirectionInverse[k] = dir[k] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[k];
            m_signs[k] = m_rayDirectionInverse[k] < 0;
        }
        m_lambda_max = dir.dot(d);
    }
    bool process(const btBroadphaseProxy* p) override {
        // Entry distance into the proxy's box, for nearest-first testing.
        float enter = 0, exit = m_lambda_max;
        for (int k = 0; k < 3; ++k) {
            const float lo = p->m_aabbMin[k] - grow[k], hi = p->m_aabbMax[k] + grow[k];
            if (std::fabs(dir[k]) < 1e-9f) {
                if (from[k] < lo || from[k] > hi) return true;
                continue;
            }
            float t1 = (lo - from[k]) * m_rayDirectionInverse[k];
            float t2 = (hi - from[k]) * m_rayDirectionInverse[k];
            if (t1 > t2) std::swap(t1, t2);
            enter = std::max(enter, t1);
            exit = std::min(exit, t2);
            if (enter > exit) return true;
        }
        out.push_back({enter, static_cast<const btCollisionObject*>(p->m_clientObject)});
        return true;
    }
};

struct AabbCollector : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>& out;
    explicit AabbCollector(std::vector<const btCollisionObject*>& o) : out(o) {}
    bool process(const btBroadphaseProxy* p) override {
        out.push_back(static_cast<const btCollisionObject*>(p->m_clientObject));
        return true;
    }
};

/// The colliders a broadphase object stands for: itself, or a body's compound children.
template <class Fn>
void forColliders(const btCollisionObject* o, Fn&& fn) {
    if (o->getUserIndex() == kObjectCollider) {
        fn(*static_cast<Collider*>(o->getUserPointer()));
    } else if (o->getUserIndex() == kObjectBody) {
        for (Collider* c : static_cast<Rigidbody*>(o->getUserPointer())->colliders())
            fn(*c);
    }
}

/// Distance between two convex shapes (negative: overlap depth).
float convexDistance(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                     const btTransform& tb) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(&a, &b, &simplex, &epa);
    btPointCollector out;
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA = ta;
    in.m_transformB = tb;
    gjk.getClosestPoints(in, out, nullptr);
    return out.m_hasResult ? out.m_distance : BT_LARGE_FLOAT;
}

/// The smallest distance from a convex query shape to the triangles of a mesh near it.
struct TriangleDistance : btTriangleCallback {
    const btConvexShape* query = nullptr;  ///< null: a point (the origin of `at`)
    btTransform at;                        ///< the query in mesh space
    float best = BT_LARGE_FLOAT;
    void processTriangle(btVector3* t, int, int) override {
        if (!query) {
            const Vec3 p = fromBt(at.getOrigin());
            Vec3 q = geometry::closestOnTriangle(p, fromBt(t[0]), fromBt(t[1]), fromBt(t[2]));
            best = std::min(best, (q - p).length());
            return;
        }
        btTriangleShape tri(t[0], t[1], t[2]);
        tri.setMargin(0);
        best = std::min(best, convexDistance(*query, at, tri, btTransform::getIdentity()));
    }
};

}  // namespace

bool PhysicsWorld::triggersFor(QueryTriggers t) const {
    return t == QueryTriggers::Collide || (t == QueryTriggers::UseGlobal && queriesHitTriggers_);
}

bool PhysicsWorld::accepts(const Collider& c, const QueryFilter& f) const {
    if (!c.shape_) return false;
    const GameObject& g = c.gameObject();
    if (!(f.layerMask & (1u << g.layer()))) return false;
    if (c.isTrigger_ && !f.triggers) return false;
    if (f.excludeBody && c.body_ == f.excludeBody) return false;
    if (f.excludeRoot && g.isChildOf(*f.excludeRoot)) return false;
    if (f.self && (&c == f.self || pairIgnored(*f.self, c))) return false;
    return true;
}

void PhysicsWorld::shapeTransform(const Collider& c, btTransform& out) {
    if (c.object_) {
        out = c.object_->getWorldTransform();
    } else if (c.body_ && c.body_->body_ && c.childIndex_ >= 0) {
        out = c.body_->body_->getWorldTransform() *
              c.body_->compound_->getChildTransform(c.childIndex_);
    } else {
        out = toBt(c.worldCenter(), c.worldRotation());
    }
}

RaycastHit PhysicsWorld::makeHit(const SweepHit& s, float distance) const {
    RaycastHit hit;
    hit.collider = s.collider;
    hit.rigidbody = s.collider->body_;
    hit.gameObject = &s.collider->gameObject();
    hit.point = s.point;
    hit.normal = s.normal;
    hit.distance = distance;
    hit.layer = hit.gameObject->layer();
    hit.tag = hit.gameObject->tag();
    return hit;
}

// ---------------------------------------------------------------- rays

/// Checks a query's direction and distance: false (with a log line for a bad direction) when
/// it can find nothing; otherwise the unit direction and the clamped distance.
static bool prepareQuery(Log& log, const char* what, const Vec3& direction, float& distance,
                         Vec3& unit) {
    const float len = direction.length();
    if (!(len > 1e-6f) || !std::isfinite(len)) {
        log.warning("physics: {0} with a zero or NaN direction finds nothing", what);
        return false;
    }
    if (!(distance >= 0)) return false;  // negative or NaN
    distance = std::min(distance, PhysicsWorld::kMaxQueryDistance);
    unit = direction / len;
    return true;
}

std::optional<RaycastHit> PhysicsWorld::rayClosest(const Vec3& origin, const Vec3& dir,
                                                   float distance, const QueryFilter& f) const {
    if (!isFinite(origin)) return std::nullopt;
    std::vector<std::pair<float, const btCollisionObject*>> found;
    const btVector3 from = toBt(origin), to = toBt(origin + dir * distance);
    RayCollector collect(found, from, to, btVector3(0, 0, 0));
    impl_->broadphase.rayTest(from, to, collect);
    std::sort(found.begin(), found.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    Collider* best = nullptr;
    float bestT = distance;
    Vec3 bestN;
    for (const auto& [enter, o] : found) {
        if (best && enter > bestT) break;  // every later box starts beyond the hit
        forColliders(o, [&](Collider& c) {
            if (!accepts(c, f)) return;
            btTransform t;
            shapeTransform(c, t);
            const Vec3 p = fromBt(t.getOrigin());
            const Quat inv = fromBt(t.getRotation()).inverse();
            float hitT;
            Vec3 n;
            if (!c.raycastShape(inv * (origin - p), inv * dir, bestT, c.builtScale_, hitT, n))
                return;
            if (best && (hitT > bestT || (hitT == bestT && c.serial_ > best->serial_))) return;
            best = &c;
            bestT = hitT;
            bestN = fromBt(t.getRotation()) * n;
        });
    }
    if (!best) return std::nullopt;
    return makeHit({best, 0, origin + dir * bestT, bestN.normalized()}, bestT);
}

void PhysicsWorld::rayAll(const Vec3& origin, const Vec3& dir, float distance, const QueryFilter& f,
                          std::vector<RaycastHit>& out) const {
    if (!isFinite(origin)) return;
    std::vector<std::pair<float, const btCollisionObject*>> found;
    const btVector3 from = toBt(origin), to = toBt(origin + dir * distance);
    RayCollector collect(found, from, to, btVector3(0, 0, 0));
    impl_->broadphase.rayTest(from, to, collect);
    std::vector<std::pair<uint64_t, RaycastHit>> hits;
    for (const auto& entry : found)
        forColliders(entry.second, [&](Collider& c) {
            if (!accepts(c, f)) return;
            btTransform t;
            shapeTransform(c, t);
            const Vec3 p = fromBt(t.getOrigin());
            const Quat inv = fromBt(t.getRotation()).inverse();
            float hitT;
            Vec3 n;
            if (!c.raycastShape(inv * (origin - p), inv * dir, distance, c.builtScale_, hitT, n))
                return;
            hits.push_back({c.serial_, makeHit({&c, 0, origin + dir * hitT,
                                                (fromBt(t.getRotation()) * n).normalized()},
                                               hitT)});
        });
    std::sort(hits.begin(), hits.end(), [](const auto& x, const auto& y) {
        return x.second.distance != y.second.distance ? x.second.distance < y.second.distance
                                                      : x.first < y.first;
    });
    for (auto& h : hits)
        out.push_back(std::move(h.second));
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction,
                                                float maxDistance, uint32_t layerMask,
                                                QueryTriggers triggers) const {
    Vec3 dir;
    if (!prepareQuery(log(), "raycast", direction, maxDistance, dir)) return std::nullopt;
    QueryFilter f;
    f.layerMask = layerMask;
    f.triggers = triggersFor(triggers);
    return rayClosest(origin, dir, maxDistance, f);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 QueryTriggers triggers) const {
    std::vector<RaycastHit> out;
    Vec3 dir;
    if (!prepareQuery(log(), "raycastAll", direction, maxDistance, dir)) return out;
    QueryFilter f;
    f.layerMask = layerMask;
    f.triggers = triggersFor(triggers);
    rayAll(origin, dir, maxDistance, f, out);
    return out;
}

std::optional<RaycastHit> PhysicsWorld::linecast(const Vec3& a, const Vec3& b, uint32_t layerMask,
                                                 QueryTriggers triggers) const {
    if ((b - a).sqrLength() < 1e-12f) return std::nullopt;  // a point crosses nothing
    return raycast(a, b - a, (b - a).length(), layerMask, triggers);
}

std::optional<SurfaceHit> PhysicsWorld::surfaceAt(const Vec3& point, uint32_t layerMask) const {
    std::optional<RaycastHit> hit =
        raycast(point + Vec3::up() * kSurfaceProbeLift, Vec3::down(),
                kSurfaceProbeLift + kSurfaceProbeDistance, layerMask, QueryTriggers::Ignore);
    if (!hit) return std::nullopt;
    return SurfaceHit{hit->collider, hit->tag, hit->collider->material().name, hit->point,
                      hit->normal};
}

// ---------------------------------------------------------------- sweeps

std::optional<PhysicsWorld::SweepHit> PhysicsWorld::sweepClosest(const btConvexShape& shape,
                                                                 const btTransform& from,
                                                                 const btTransform& to,
                                                                 const QueryFilter& f,
                                                                 bool startContacts) const {
    std::vector<SweepHit> hits;
    std::vector<std::pair<float, const btCollisionObject*>> found;
    btVector3 lo, hi;
    btTransform rot(from.getBasis());
    shape.getAabb(rot, lo, hi);
    const btVector3 grow = (hi - lo) * 0.5f;
    const float length = (to.getOrigin() - from.getOrigin()).length();
    RayCollector collect(found, from.getOrigin(), to.getOrigin(), grow);
    if (length > 1e-9f) {
        impl_->broadphase.rayTest(from.getOrigin(), to.getOrigin(), collect, lo, hi);
    } else {
        return std::nullopt;
    }
    std::sort(found.begin(), found.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    std::optional<SweepHit> best;
    for (const auto& [enter, o] : found) {
        if (best && enter > best->fraction * length) break;
        forColliders(o, [&](Collider& c) {
            if (!accepts(c, f)) return;
            btTransform t;
            shapeTransform(c, t);
            btCollisionWorld::ClosestConvexResultCallback cb(from.getOrigin(), to.getOrigin());
            btCollisionWorld::objectQuerySingle(&shape, from, to, bulletObjectOf(c), c.shape_.get(),
                                                t, cb, 0);
            if (!cb.hasHit()) return;
            const float fr = cb.m_closestHitFraction;
            if (!startContacts && fr * length <= kStartOverlap) return;  // overlapped at the start
            if (best && (fr > best->fraction ||
                         (fr == best->fraction && c.serial_ > best->collider->serial_)))
                return;
            Vec3 n = fromBt(cb.m_hitNormalWorld).normalized();
            const Vec3 motion = fromBt(to.getOrigin() - from.getOrigin());
            if (Vec3::dot(n, motion) > 0) n = -n;  // facing the sweep
            best = SweepHit{&c, fr, fromBt(cb.m_hitPointWorld), n};
        });
    }
    return best;
}

void PhysicsWorld::sweepAll(const btConvexShape& shape, const btTransform& from,
                            const btTransform& to, const QueryFilter& f,
                            std::vector<SweepHit>& out) const {
    std::vector<std::pair<float, const btCollisionObject*>> found;
    btVector3 lo, hi;
    shape.getAabb(btTransform(from.getBasis()), lo, hi);
    const float length = (to.getOrigin() - from.getOrigin()).length();
    if (length <= 1e-9f) return;
    RayCollector collect(found, from.getOrigin(), to.getOrigin(), (hi - lo) * 0.5f);
    impl_->broadphase.rayTest(from.getOrigin(), to.getOrigin(), collect, lo, hi);
    for (const auto& entry : found)
        forColliders(entry.second, [&](Collider& c) {
            if (!accepts(c, f)) return;
            btTransform t;
            shapeTransform(c, t);
            btCollisionWorld::ClosestConvexResultCallback cb(from.getOrigin(), to.getOrigin());
            btCollisionWorld::objectQuerySingle(&shape, from, to, bulletObjectOf(c), c.shape_.get(),
                                                t, cb, 0);
            if (!cb.hasHit() || cb.m_closestHitFraction * length <= kStartOverlap) return;
            Vec3 n = fromBt(cb.m_hitNormalWorld).normalized();
            if (Vec3::dot(n, fromBt(to.getOrigin() - from.getOrigin())) > 0) n = -n;
            out.push_back({&c, cb.m_closestHitFraction, fromBt(cb.m_hitPointWorld), n});
        });
    std::sort(out.begin(), out.end(), [](const SweepHit& x, const SweepHit& y) {
        return x.fraction != y.fraction ? x.fraction < y.fraction
                                        : x.collider->serial_ < y.collider->serial_;
    });
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(const Vec3& origin, float radius,
                                                   const Vec3& direction, float maxDistance,
                                                   uint32_t layerMask,
                                                   QueryTriggers triggers) const {
    Vec3 dir;
    if (!prepareQuery(log(), "sphereCast", direction, maxDistance, dir)) return std::nullopt;
    if (!(radius > 0) || !isFinite(origin))
        return raycast(origin, dir, maxDistance, layerMask, triggers);
    btSphereShape sphere(radius);
    QueryFilter f;
    f.layerMask = layerMask;
    f.triggers = triggersFor(triggers);
    const btTransform from = toBt(origin, Quat::identity());
    const btTransform to = toBt(origin + dir * maxDistance, Quat::identity());
    std::optional<SweepHit> hit = sweepClosest(sphere, from, to, f, false);
    if (!hit) return std::nullopt;
    return makeHit(*hit, hit->fraction * maxDistance);
}

std::vector<RaycastHit> PhysicsWorld::sphereCastAll(const Vec3& origin, float radius,
                                                    const Vec3& direction, float maxDistance,
                                                    uint32_t layerMask,
                                                    QueryTriggers triggers) const {
    std::vector<RaycastHit> out;
    Vec3 dir;
    if (!prepareQuery(log(), "sphereCastAll", direction, maxDistance, dir)) return out;
    if (!(radius > 0) || !isFinite(origin))
        return raycastAll(origin, dir, maxDistance, layerMask, triggers);
    btSphereShape sphere(radius);
    QueryFilter f;
    f.layerMask = layerMask;
    f.triggers = triggersFor(triggers);
    std::vector<SweepHit> hits;
    sweepAll(sphere, toBt(origin, Quat::identity()),
             toBt(origin + dir * maxDistance, Quat::identity()), f, hits);
    for (const SweepHit& h : hits)
        out.push_back(makeHit(h, h.fraction * maxDistance));
    return out;
}

/// A capsule shape and its pose for the sphere centres `p1` and `p2`.
static btCapsuleShape capsuleBetween(const Vec3& p1, const Vec3& p2, float radius,
                                     btTransform& pose) {
    const Vec3 axis = p2 - p1;
    const float len = axis.length();
    const Quat rot = len > 1e-6f ? Quat::fromToRotation(Vec3::up(), axis / len) : Quat::identity();
    pose = toBt((p1 + p2) * 0.5f, rot);
    return btCapsuleShape(radius, len);
}

std::optional<RaycastHit> PhysicsWorld::capsuleCast(const Vec3& p1, const Vec3& p2, float radius,
                                                    const Vec3& direction, float maxDistance,
                                                    uint32_t layerMask,
                                                    QueryTriggers triggers) const {
    Vec3 dir;
    if (!prepareQuery(log(), "capsuleCast", direction, maxDistance, dir)) return std::nullopt;
    if (!isFinite(p1) || !isFinite(p2) || !(radius > 0)) return std::nullopt;
    btTransform from;
    btCapsuleShape capsule = capsuleBetween(p1, p2, radius, from);
    btTransform to = from;
    to.setOrigin(from.getOrigin() + toBt(dir * maxDistance));
    QueryFilter f;
    f.layerMask = layerMask;
    f.triggers = triggersFor(triggers);
    std::optional<SweepHit> hit = sweepClosest(capsule, from, to, f, false);
    if (!hit) return std::nullopt;
    return makeHit(*hit, hit->fraction * maxDistance);
}

// ---------------------------------------------------------------- overlaps

void PhysicsWorld::overlap(const btConvexShape& shape, const btTransform& at, const Vec3& segA,
                           const Vec3& segB, float radius, const QueryFilter& f, bool firstOnly,
                           std::vector<Collider*>& out) const {
    const bool point = (segA - segB).sqrLength() < 1e-12f;
    btVector3 lo, hi;
    shape.getAabb(at, lo, hi);
    candidates_.clear();
    AabbCollector collect(candidates_);
    impl_->broadphase.aabbTest(lo, hi, collect);
    std::vector<std::pair<float, Collider*>> found;
    for (const btCollisionObject* o : candidates_) {
        if (firstOnly && !found.empty()) break;
        forColliders(o, [&](Collider& c) {
            if ((firstOnly && !found.empty()) || !accepts(c, f)) return;
            btTransform t;
            shapeTransform(c, t);
            const btTransform inv = t.inverse();
            float distance;  // from the query's core (point or segment) to the collider
            if (c.shapeKind() == ColliderShape::Mesh) {
                TriangleDistance td;
                td.query = point ? nullptr : &shape;
                td.at = inv * at;
                btVector3 mlo, mhi;
                shape.getAabb(td.at, mlo, mhi);
                static_cast<const btConcaveShape*>(c.shape_.get())
                    ->processAllTriangles(&td, mlo, mhi);
                distance = point ? td.best : td.best + radius;
            } else if (point) {
                const Vec3 local = fromBt(inv * toBt(segA));
                distance = (c.closestPointInShape(local, c.builtScale_) - local).length();
            } else {
                distance = convexDistance(shape, at,
                                          *static_cast<const btConvexShape*>(c.shape_.get()), t) +
                           radius;
            }
            if (distance > radius + 1e-5f) return;
            found.push_back({std::max(distance, 0.0f), &c});
        });
    }
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first < y.first : x.second->serial_ < y.second->serial_;
    });
    for (const auto& entry : found)
        out.push_back(entry.second);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& center, float radius,
                                                   uint32_t layerMask,
                                                   QueryTriggers triggers) const {
    std::vector<Collider*> out;
    if (!isFinite(center) || !(radius >= 0)) return out;
    btSphereShape sphere(std::max(radius, 1e-6f));
    QueryFilter f;
    f.layerMask = layerMask;
    f.triggers = triggersFor(triggers);
    overlap(sphere, toBt(center, Quat::identity()), center, center, radius, f, false, out);
    return out;
}

std::vector<Collider*> PhysicsWorld::overlapCapsule(const Vec3& p1, const Vec3& p2, float radius,
                                                    uint32_t layerMask,
                                                    QueryTriggers triggers) const {
    std::vector<Collider*> out;
    if (!isFinite(p1) || !isFinite(p2) || !(radius >= 0)) return out;
    btTransform at;
    btCapsuleShape capsule = capsuleBetween(p1, p2, std::max(radius, 1e-6f), at);
    QueryFilter f;
    f.layerMask = layerMask;
    f.triggers = triggersFor(triggers);
    overlap(capsule, at, p1, p2, radius, f, false, out);
    return out;
}

bool PhysicsWorld::checkSphere(const Vec3& center, float radius, uint32_t layerMask,
                               QueryTriggers triggers) const {
    std::vector<Collider*> out;
    if (!isFinite(center) || !(radius >= 0)) return false;
    btSphereShape sphere(std::max(radius, 1e-6f));
    QueryFilter f;
    f.layerMask = layerMask;
    f.triggers = triggersFor(triggers);
    overlap(sphere, toBt(center, Quat::identity()), center, center, radius, f, true, out);
    return !out.empty();
}

bool PhysicsWorld::checkCapsule(const Vec3& p1, const Vec3& p2, float radius, uint32_t layerMask,
                                QueryTriggers triggers) const {
    std::vector<Collider*> out;
    if (!isFinite(p1) || !isFinite(p2) || !(radius >= 0)) return false;
    btTransform at;
    btCapsuleShape capsule = capsuleBetween(p1, p2, std::max(radius, 1e-6f), at);
    QueryFilter f;
    f.layerMask = layerMask;
    f.triggers = triggersFor(triggers);
    overlap(capsule, at, p1, p2, radius, f, true, out);
    return !out.empty();
}

}  // namespace engine
