// PhysicsWorld: rays, shape casts and overlaps. Candidates come from Bullet's broadphase
// tree; each collider (compound children one by one) is then tested exactly, primitives by
// their own formulas and the rest through Bullet's narrow phase.
#include <BulletCollision/CollisionShapes/btBoxShape.h>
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
#include <cstring>
#include <span>

#include "engine/core/Engine.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RayBoxes.h"
#include "engine/physics/RayWalk.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeGeometry.h"
#include "engine/physics/SphereBoxCast.h"

namespace engine {

namespace {

/// Sweeps report contact this close to the start as overlapping at the start, m.
constexpr float kStartOverlap = 1e-4f;

/// The box of a sensor's sphere (sensors are outside the broadphase).
void sensorBox(const btCollisionObject& o, btVector3& lo, btVector3& hi) {
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
}

/// Walks both trees of Bullet's broadphase along a ray, nearer child first, skipping every
/// node that the ray enters beyond `maxT`, then the `sensors` the ray's box meets;
/// `leaf(object, enter)` may lower `maxT` (closest queries prune with their best hit so far).
/// Tree leaves whose object `skip` names, which `leaf` would turn away, may be passed over.
template <class Leaf, class Skip = NoSkip>
void walkRay(const btDbvtBroadphase& bp, std::span<const btCollisionObject* const> sensors,
             const btVector3& from, const btVector3& dir, const btVector3& grow, float& maxT,
             std::vector<std::pair<const void*, float>>& stack, Leaf&& leaf,
             const Skip& skip = {}) {
    const RayBoxes ray(from, dir, grow);
    switch (ray.kind()) {
        case RayBoxes::Kind::Ray:
            walkTrees<RayBoxes::Kind::Ray>(bp, ray, maxT, stack, leaf, skip);
            break;
        case RayBoxes::Kind::Grown:
            walkTrees<RayBoxes::Kind::Grown>(bp, ray, maxT, stack, leaf, skip);
            break;
        case RayBoxes::Kind::Slab:
            walkTrees<RayBoxes::Kind::Slab>(bp, ray, maxT, stack, leaf, skip);
            break;
    }
    for (const btCollisionObject* o : sensors) {
        btVector3 lo, hi;
        sensorBox(*o, lo, hi);
        float t;
        if (ray.enter(lo, hi, maxT, t)) leaf(o, t);
    }
}

/// Calls `leaf(object)` for every broadphase object and sensor whose box overlaps [lo, hi]
/// and, when `sphere` is set, lies within `radius` of `centre` (a sphere query prunes the
/// box's corners).
template <class Leaf>
void walkBox(const btDbvtBroadphase& bp, std::span<const btCollisionObject* const> sensors,
             const btVector3& lo, const btVector3& hi, bool sphere, const btVector3& centre,
             float radius, std::vector<std::pair<const void*, float>>& stack, Leaf&& leaf) {
    const float r2 = radius * radius;
    auto meetsBox = [&](const btVector3& mi, const btVector3& mx) {
        if (mi.x() > hi.x() || mx.x() < lo.x() || mi.y() > hi.y() || mx.y() < lo.y() ||
            mi.z() > hi.z() || mx.z() < lo.z())
            return false;
        if (!sphere) return true;
        btVector3 q = centre;
        q.setMax(mi);
        q.setMin(mx);
        return (q - centre).length2() <= r2;
    };
    auto meets = [&](const btDbvtNode* n) { return meetsBox(n->volume.Mins(), n->volume.Maxs()); };
    for (const btDbvt& tree : bp.m_sets) {
        if (!tree.m_root || !meets(tree.m_root)) continue;
        stack.clear();
        stack.push_back({tree.m_root, 0});
        while (!stack.empty()) {
            const auto* n = static_cast<const btDbvtNode*>(stack.back().first);
            stack.pop_back();
            if (n->isleaf()) {
                const auto* proxy = static_cast<const btBroadphaseProxy*>(n->data);
                leaf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
                continue;
            }
            for (const btDbvtNode* child : n->childs)
                if (meets(child)) stack.push_back({child, 0});
        }
    }
    for (const btCollisionObject* o : sensors) {
        btVector3 mi, mx;
        sensorBox(*o, mi, mx);
        if (meetsBox(mi, mx)) leaf(o);
    }
}

/// The colliders a broadphase object stands for: itself, or a body's compound children.
template <class Fn>
void forColliders(const btCollisionObject* o, Fn&& fn) {
    if (o->getUserIndex() == kObjectCollider) {
        fn(*static_cast<Collider*>(o->getUserPointer()));
    } else if (o->getUserIndex() == kObjectSoleChild) {
        fn(*static_cast<Collider*>(o->getUserPointer()));
    } else if (o->getUserIndex() == kObjectBody) {
        for (Collider* c : static_cast<Rigidbody*>(o->getUserPointer())->colliders())
            fn(*c);
    }
}

/// The radius of a ball about a primitive's centre (its shape space's origin) that holds the
/// primitive; false for the other shapes. Bullet's dimensions are the collider's own, built
/// for the scale its ray test is given.
bool ballAround(const btCollisionShape& shape, float& radius) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            radius = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin().length();
            return true;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            radius = capsule.getRadius() + capsule.getHalfHeight();
            return true;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            radius = static_cast<const btSphereShape&>(shape).getRadius();
            return true;
        default:
            return false;
    }
}

/// Whether the ray from `from` along the unit `along` surely meets nothing of a ball about
/// `centre` at or before `maxT`: its line passes the ball by, or the ball lies wholly beyond.
/// The ball is widened by far more than the rounding of a shape's own ray test (a few parts
/// in ten million of the distances involved), so that a hit that test finds is never lost.
bool passesBall(const btVector3& from, const btVector3& along, const btVector3& centre,
                float radius, float maxT) {
    const btVector3 oc = centre - from;
    const float b = oc.dot(along);
    const btVector3 aside = oc - along * b;
    const float r = radius + 1e-4f * (std::fabs(b) + radius) + 1e-5f;
    return aside.length2() > r * r || b - r > maxT;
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

/// What a sweep of a convex shape against one collider finds.
enum class Cast { Unknown, Miss, Hit };

/// Bullet's convex sweep of a sphere at a box, in closed form where it takes one step: it
/// advances by the gap over the closing speed and stops once the gap is under its tolerance.
/// While the sphere's centre stays over one face of the box's core (the box less its margin,
/// which Bullet rounds its corners with), the gap shrinks linearly and that one step lands on
/// the touch. Unknown for a start within the tolerance and where the centre leaves the face
/// on the way (edges and corners): the stepped cast decides those.
Cast sphereAtBoxFace(float radius, const btBoxShape& box, const btVector3& from,
                     const btVector3& path, const btTransform& at, float& fraction,
                     btVector3& point, btVector3& normal) {
    constexpr float kTolerance = SphereBoxCast::kTolerance;
    const btVector3 core = box.getHalfExtentsWithoutMargin();
    const float margin = box.getMargin();
    const btVector3 s = at.invXform(from);
    const btVector3 v = path * at.getBasis();  // the path in the box's frame
    int k = -1;
    for (int i = 0; i < 3; ++i) {
        if (!(std::fabs(s[i]) <= core[i])) {
            if (k >= 0) return Cast::Unknown;  // beside an edge or a corner
            k = i;
        }
    }
    if (k < 0) return Cast::Unknown;  // the centre inside the core
    const float side = s[k] > 0 ? 1.0f : -1.0f;
    const float gap = side * s[k] - core[k] - margin - radius;
    if (!(gap > kTolerance)) return Cast::Unknown;
    const float closing = -side * v[k];
    if (!(closing > SIMD_EPSILON)) return Cast::Miss;  // parallel or moving away
    const float lambda = gap / closing;
    if (!(lambda < 1)) return Cast::Miss;
    btVector3 e = s + v * lambda;
    for (int i = 0; i < 3; ++i)
        if (i != k && !(std::fabs(e[i]) <= core[i])) return Cast::Unknown;
    e[k] = side * (core[k] + margin);
    btVector3 n(0, 0, 0);
    n[k] = side;
    fraction = lambda;
    point = at(e);
    normal = at.getBasis() * n;
    return Cast::Hit;
}

/// A sphere's sweep at a box without Bullet's: a sure miss, the one-step face form above, then
/// Bullet's steps in closed form (edges and corners). Unknown for other shapes and for what
/// neither settles.
Cast sphereAtBox(const btConvexShape& shape, const btVector3& from, const btVector3& path,
                 const btCollisionShape& target, const btTransform& at, float& fraction,
                 btVector3& point, btVector3& normal) {
    if (shape.getShapeType() != SPHERE_SHAPE_PROXYTYPE ||
        target.getShapeType() != BOX_SHAPE_PROXYTYPE)
        return Cast::Unknown;
    const float radius = static_cast<const btSphereShape&>(shape).getRadius();
    const auto& box = static_cast<const btBoxShape&>(target);
    const SphereBoxCast cast(radius, box, at, from, path);
    if (cast.misses()) return Cast::Miss;
    const Cast face = sphereAtBoxFace(radius, box, from, path, at, fraction, point, normal);
    if (face != Cast::Unknown) return face;
    switch (cast.advance(fraction, point, normal)) {
        case SphereBoxCast::Answer::Hit:
            return Cast::Hit;
        case SphereBoxCast::Answer::Miss:
            return Cast::Miss;
        case SphereBoxCast::Answer::Unknown:
            break;
    }
    return Cast::Unknown;
}

/// One collider's sweep: the closed forms above where they hold, else Bullet's.
bool sweepOne(const btConvexShape& shape, const btTransform& from, const btTransform& to,
              btCollisionObject* object, const btCollisionShape& target, const btTransform& at,
              float& fraction, btVector3& point, btVector3& normal) {
    switch (sphereAtBox(shape, from.getOrigin(), to.getOrigin() - from.getOrigin(), target, at,
                        fraction, point, normal)) {
        case Cast::Hit:
            return true;
        case Cast::Miss:
            return false;
        case Cast::Unknown:
            break;
    }
    btCollisionWorld::ClosestConvexResultCallback cb(from.getOrigin(), to.getOrigin());
    btCollisionWorld::objectQuerySingle(&shape, from, to, object, &target, at, cb, 0);
    if (!cb.hasHit()) return false;
    fraction = cb.m_closestHitFraction;
    point = cb.m_hitPointWorld;
    normal = cb.m_hitNormalWorld;
    return true;
}

}  // namespace

PhysicsWorld::QueryFilter PhysicsWorld::filterFor(uint32_t layerMask, QueryTriggers t) const {
    QueryFilter f;
    f.layerMask = layerMask;
    f.triggers = triggersFor(t);
    return f;
}

bool PhysicsWorld::triggersFor(QueryTriggers t) const {
    return t == QueryTriggers::Collide || (t == QueryTriggers::UseGlobal && queriesHitTriggers_);
}

bool PhysicsWorld::accepts(const Collider& c, const QueryFilter& f) const {
    if (!c.shape_ || !(f.layerMask & c.layerBit_)) return false;
    if (c.isTrigger_ && !f.triggers) return false;
    if (f.excludeBody && c.body_ == f.excludeBody) return false;
    if (f.excludeRoot && c.gameObject().isChildOf(*f.excludeRoot)) return false;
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

namespace {
Quat conjugate(const Quat& q) {
    return {-q.x, -q.y, -q.z, q.w};
}
}  // namespace

Vec3 PhysicsWorld::pointToShape(const Collider& c, const Vec3& p) {
    if (!c.simulated_) return p - c.worldCenter();
    if (c.object_) return fromBt(c.simulated_->getWorldTransform().invXform(toBt(p)));
    const Vec3 inBody =
        fromBt(c.simulated_->getWorldTransform().invXform(toBt(p))) - c.childPosition_;
    return c.childRotation_.w == 1 ? inBody : conjugate(c.childRotation_) * inBody;
}

Vec3 PhysicsWorld::directionToShape(const Collider& c, const Vec3& d) {
    if (!c.simulated_) return d;
    const Vec3 inObject = fromBt(toBt(d) * c.simulated_->getWorldTransform().getBasis());
    return c.object_ || c.childRotation_.w == 1 ? inObject : conjugate(c.childRotation_) * inObject;
}

Vec3 PhysicsWorld::directionToWorld(const Collider& c, const Vec3& d) {
    if (!c.simulated_) return d;
    const Vec3 inObject = c.object_ || c.childRotation_.w == 1 ? d : c.childRotation_ * d;
    return fromBt(c.simulated_->getWorldTransform().getBasis() * toBt(inObject));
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
    Collider* best = nullptr;
    float bestT = distance;
    Vec3 bestN;
    const btVector3 from = toBt(origin), along = toBt(dir);
    // A ray cast past its caster meets the caster's own parts first and most often: they are
    // turned away in the walk, and the rest of the filter is asked without that test.
    const GameObject* own = f.excludeRoot;
    QueryFilter rest = f;
    rest.excludeRoot = nullptr;
    // Out of line: the walk keeps only the caster test at every leaf.
    auto test = [&](Collider & c) __attribute__((noinline)) {
        if (!accepts(c, rest)) return;
        Vec3 so, sd;
        if (c.simulated_ && c.object_) {
            // pointToShape and directionToShape for a collider with its own object, its
            // frame read once
            const btTransform& at = c.simulated_->getWorldTransform();
            // Most colliders a sight ray reaches lie beside it, within their loose boxes: a
            // ball about the shape turns those away before the shape's own test.
            float radius;
            if (ballAround(*c.shape_, radius) &&
                passesBall(from, along, at.getOrigin(), radius, bestT))
                return;
            so = fromBt(at.invXform(from));
            sd = fromBt(along * at.getBasis());
        } else {
            so = pointToShape(c, origin);
            sd = directionToShape(c, dir);
        }
        float hitT;
        Vec3 n;
        if (!c.raycastShape(so, sd, bestT, c.builtScale_, hitT, n)) return;
        if (best && (hitT > bestT || (hitT == bestT && c.serial_ > best->serial_))) return;
        best = &c;
        bestT = hitT;
        bestN = directionToWorld(c, n);
    };
    auto leaf = [&](const btCollisionObject* o, float) {
        // Most leaves are a collider's own object, and most of those the caster's: they are
        // turned away here, with no call.
        if (o->getUserIndex() == kObjectCollider) [[likely]] {
            Collider& c = *static_cast<Collider*>(o->getUserPointer());
            if (own && c.gameObject().isChildOf(*own)) return;
            test(c);
            return;
        }
        forColliders(o, [&](Collider& c) {
            if (own && c.gameObject().isChildOf(*own)) return;
            test(c);
        });
    };
    const btVector3 still(0, 0, 0);
    if (own) {
        // The caster's own colliders, which the leaf turns away, are passed over by the walk
        // from their parent node: a ray from inside a body meets most of its parts' boxes.
        auto mine = [own](const btCollisionObject* o) {
            return o->getUserIndex() == kObjectCollider &&
                   static_cast<const Collider*>(o->getUserPointer())->gameObject().isChildOf(*own);
        };
        walkRay(impl_->broadphase, sensorsFor(f), from, along, still, bestT, walkStack_, leaf,
                mine);
    } else {
        walkRay(impl_->broadphase, sensorsFor(f), from, along, still, bestT, walkStack_, leaf);
    }
    if (!best) return std::nullopt;
    return makeHit({best, 0, origin + dir * bestT, bestN.normalized()}, bestT);
}

void PhysicsWorld::rayAll(const Vec3& origin, const Vec3& dir, float distance, const QueryFilter& f,
                          std::vector<RaycastHit>& out) const {
    if (!isFinite(origin)) return;
    std::vector<std::pair<uint64_t, RaycastHit>> hits;
    float maxT = distance;
    walkRay(impl_->broadphase, sensorsFor(f), toBt(origin), toBt(dir), btVector3(0, 0, 0), maxT,
            walkStack_, [&](const btCollisionObject* o, float) {
                forColliders(o, [&](Collider& c) {
                    if (!accepts(c, f)) return;
                    float hitT;
                    Vec3 n;
                    if (!c.raycastShape(pointToShape(c, origin), directionToShape(c, dir), distance,
                                        c.builtScale_, hitT, n))
                        return;
                    hits.push_back({c.serial_, makeHit({&c, 0, origin + dir * hitT,
                                                        directionToWorld(c, n).normalized()},
                                                       hitT)});
                });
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
    const QueryFilter f = filterFor(layerMask, triggers);
    return rayClosest(origin, dir, maxDistance, f);
}

std::optional<RaycastHit> PhysicsWorld::raycastPast(const GameObject& own, const Vec3& origin,
                                                    const Vec3& direction, float maxDistance,
                                                    uint32_t layerMask,
                                                    QueryTriggers triggers) const {
    Vec3 dir;
    if (!prepareQuery(log(), "raycastPast", direction, maxDistance, dir)) return std::nullopt;
    QueryFilter f = filterFor(layerMask, triggers);
    f.excludeRoot = &own;
    return rayClosest(origin, dir, maxDistance, f);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(const Vec3& origin, const Vec3& direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 QueryTriggers triggers) const {
    std::vector<RaycastHit> out;
    Vec3 dir;
    if (!prepareQuery(log(), "raycastAll", direction, maxDistance, dir)) return out;
    const QueryFilter f = filterFor(layerMask, triggers);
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
    const btVector3 path = to.getOrigin() - from.getOrigin();
    const float length = path.length();
    if (!(length > 1e-9f)) return std::nullopt;
    btVector3 lo, hi;
    shape.getAabb(btTransform(from.getBasis()), lo, hi);
    const btVector3 grow = (hi - lo) * 0.5f;
    const Vec3 motion = fromBt(path);
    std::optional<SweepHit> best;
    float maxT = length;
    walkRay(
        impl_->broadphase, sensorsFor(f), from.getOrigin(), path / length, grow, maxT, walkStack_,
        [&](const btCollisionObject* o, float) {
            forColliders(o, [&](Collider& c) {
                if (!accepts(c, f)) return;
                btTransform t;
                shapeTransform(c, t);
                float fr;
                btVector3 point, normal;
                if (!sweepOne(shape, from, to, bulletObjectOf(c), *c.shape_, t, fr, point, normal))
                    return;
                if (!startContacts && fr * length <= kStartOverlap) return;  // overlapped at start
                if (best && (fr > best->fraction ||
                             (fr == best->fraction && c.serial_ > best->collider->serial_)))
                    return;
                Vec3 n = fromBt(normal).normalized();
                if (Vec3::dot(n, motion) > 0) n = -n;  // facing the sweep
                best = SweepHit{&c, fr, fromBt(point), n};
                maxT = fr * length;
            });
        });
    return best;
}

void PhysicsWorld::sweepAll(const btConvexShape& shape, const btTransform& from,
                            const btTransform& to, const QueryFilter& f,
                            std::vector<SweepHit>& out) const {
    const btVector3 path = to.getOrigin() - from.getOrigin();
    const float length = path.length();
    if (!(length > 1e-9f)) return;
    btVector3 lo, hi;
    shape.getAabb(btTransform(from.getBasis()), lo, hi);
    const Vec3 motion = fromBt(path);
    float maxT = length;
    walkRay(impl_->broadphase, sensorsFor(f), from.getOrigin(), path / length, (hi - lo) * 0.5f,
            maxT, walkStack_, [&](const btCollisionObject* o, float) {
                forColliders(o, [&](Collider& c) {
                    if (!accepts(c, f)) return;
                    btTransform t;
                    shapeTransform(c, t);
                    float fr;
                    btVector3 point, normal;
                    if (!sweepOne(shape, from, to, bulletObjectOf(c), *c.shape_, t, fr, point,
                                  normal) ||
                        fr * length <= kStartOverlap)
                        return;
                    Vec3 n = fromBt(normal).normalized();
                    if (Vec3::dot(n, motion) > 0) n = -n;
                    out.push_back({&c, fr, fromBt(point), n});
                });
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
    const QueryFilter f = filterFor(layerMask, triggers);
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
    const QueryFilter f = filterFor(layerMask, triggers);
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
    const QueryFilter f = filterFor(layerMask, triggers);
    std::optional<SweepHit> hit = sweepClosest(capsule, from, to, f, false);
    if (!hit) return std::nullopt;
    return makeHit(*hit, hit->fraction * maxDistance);
}

// ---------------------------------------------------------------- overlaps

/// A sort key: the squared distance (its bits order like the value, being positive), then
/// the creation order.
static uint64_t overlapKey(float distance2, uint64_t serial) {
    uint32_t bits;
    static_assert(sizeof bits == sizeof distance2);
    std::memcpy(&bits, &distance2, sizeof bits);
    return (uint64_t(bits) << 32) | (serial & 0xffffffffu);
}

void PhysicsWorld::overlap(const btConvexShape& shape, const btTransform& at, const Vec3& segA,
                           const Vec3& segB, float radius, const QueryFilter& f, bool firstOnly,
                           std::vector<Collider*>& out) const {
    const bool point = (segA - segB).sqrLength() < 1e-12f;
    btVector3 lo, hi;
    shape.getAabb(at, lo, hi);
    std::vector<std::pair<uint64_t, Collider*>>& found = overlapScratch_;
    found.clear();
    const btVector3 centre = toBt(segA);
    const float reach2 = (radius + 1e-5f) * (radius + 1e-5f);
    walkBox(impl_->broadphase, sensorsFor(f), lo, hi, point, centre, radius + 1e-5f, walkStack_,
            [&](const btCollisionObject* o) {
                if (firstOnly && !found.empty()) return;
                forColliders(o, [&](Collider& c) {
                    if ((firstOnly && !found.empty()) || !accepts(c, f)) return;
                    float distance2;  // from the query's core (point or segment) to the collider
                    if (point && !c.isMesh_) {
                        const Vec3 local = pointToShape(c, segA);
                        distance2 =
                            (c.closestPointInShape(local, c.builtScale_) - local).sqrLength();
                    } else {
                        btTransform t;
                        shapeTransform(c, t);
                        float distance;
                        if (c.isMesh_) {
                            TriangleDistance td;
                            td.query = point ? nullptr : &shape;
                            td.at = t.inverseTimes(at);
                            btVector3 mlo, mhi;
                            shape.getAabb(td.at, mlo, mhi);
                            static_cast<const btConcaveShape*>(c.shape_.get())
                                ->processAllTriangles(&td, mlo, mhi);
                            distance = point ? td.best : td.best + radius;
                        } else {
                            distance = convexDistance(
                                           shape, at,
                                           *static_cast<const btConvexShape*>(c.shape_.get()), t) +
                                       radius;
                        }
                        distance = std::max(distance, 0.0f);
                        distance2 = distance * distance;
                    }
                    if (distance2 > reach2) return;
                    found.push_back({overlapKey(distance2, c.serial_), &c});
                });
            });
    std::sort(found.begin(), found.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    out.reserve(out.size() + found.size());
    for (const auto& entry : found)
        out.push_back(entry.second);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& center, float radius,
                                                   uint32_t layerMask,
                                                   QueryTriggers triggers) const {
    std::vector<Collider*> out;
    if (!isFinite(center) || !(radius >= 0)) return out;
    btSphereShape sphere(std::max(radius, 1e-6f));
    const QueryFilter f = filterFor(layerMask, triggers);
    overlap(sphere, toBt(center, Quat::identity()), center, center, radius, f, false, out);
    return out;
}

/// overlapSphere among the colliders the caller names: each candidate passes the tests the
/// walk and filter above would put it to (its broadphase box, or its sensor's, against the
/// sphere's box and the sphere; the query filter; the exact distance), so that the answer and
/// its order are the same.
std::vector<Collider*> PhysicsWorld::overlapSphereAmong(std::span<Collider* const> candidates,
                                                        const Vec3& center, float radius,
                                                        uint32_t layerMask,
                                                        QueryTriggers triggers) const {
    std::vector<Collider*> out;
    if (!isFinite(center) || !(radius >= 0)) return out;
    const btSphereShape sphere(std::max(radius, 1e-6f));
    const btTransform at = toBt(center, Quat::identity());
    const QueryFilter f = filterFor(layerMask, triggers);
    btVector3 lo, hi;
    sphere.getAabb(at, lo, hi);
    const btVector3 centre = toBt(center);
    const float reach2 = (radius + 1e-5f) * (radius + 1e-5f);
    // The walk's test of a box: it meets the sphere's box, and its point nearest the centre is
    // within reach.
    auto meetsBox = [&](const btVector3& mi, const btVector3& mx) {
        if (mi.x() > hi.x() || mx.x() < lo.x() || mi.y() > hi.y() || mx.y() < lo.y() ||
            mi.z() > hi.z() || mx.z() < lo.z())
            return false;
        btVector3 q = centre;
        q.setMax(mi);
        q.setMin(mx);
        return (q - centre).length2() <= reach2;
    };
    const bool sensorsSeen = !sensorsFor(f).empty();
    std::vector<std::pair<uint64_t, Collider*>>& found = overlapScratch_;
    found.clear();
    for (Collider* cp : candidates) {
        Collider& c = *cp;
        const btCollisionObject* o = c.simulated_;
        if (c.world_ != this || !o) continue;
        // Reached by the walk: a sensor by its sphere's box, the rest by their leaf's box,
        // which every box above it in the tree holds.
        if (c.isSensor_) {
            if (!sensorsSeen) continue;
            btVector3 mi, mx;
            o->getCollisionShape()->getAabb(o->getWorldTransform(), mi, mx);
            if (!meetsBox(mi, mx)) continue;
        } else {
            const auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
            if (!proxy || !proxy->leaf ||
                !meetsBox(proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()))
                continue;
        }
        if (!accepts(c, f)) continue;
        float distance2;
        if (!c.isMesh_) {
            const Vec3 local = pointToShape(c, center);
            distance2 = (c.closestPointInShape(local, c.builtScale_) - local).sqrLength();
        } else {
            btTransform t;
            shapeTransform(c, t);
            TriangleDistance td;  // a point: no query shape
            td.at = t.inverseTimes(at);
            btVector3 mlo, mhi;
            sphere.getAabb(td.at, mlo, mhi);
            static_cast<const btConcaveShape*>(c.shape_.get())->processAllTriangles(&td, mlo, mhi);
            const float distance = std::max(td.best, 0.0f);
            distance2 = distance * distance;
        }
        if (distance2 > reach2) continue;
        found.push_back({overlapKey(distance2, c.serial_), &c});
    }
    std::sort(found.begin(), found.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    out.reserve(found.size());
    for (const auto& entry : found)
        out.push_back(entry.second);
    return out;
}

std::vector<Collider*> PhysicsWorld::overlapCapsule(const Vec3& p1, const Vec3& p2, float radius,
                                                    uint32_t layerMask,
                                                    QueryTriggers triggers) const {
    std::vector<Collider*> out;
    if (!isFinite(p1) || !isFinite(p2) || !(radius >= 0)) return out;
    btTransform at;
    btCapsuleShape capsule = capsuleBetween(p1, p2, std::max(radius, 1e-6f), at);
    const QueryFilter f = filterFor(layerMask, triggers);
    overlap(capsule, at, p1, p2, radius, f, false, out);
    return out;
}

bool PhysicsWorld::checkSphere(const Vec3& center, float radius, uint32_t layerMask,
                               QueryTriggers triggers) const {
    std::vector<Collider*> out;
    if (!isFinite(center) || !(radius >= 0)) return false;
    btSphereShape sphere(std::max(radius, 1e-6f));
    const QueryFilter f = filterFor(layerMask, triggers);
    overlap(sphere, toBt(center, Quat::identity()), center, center, radius, f, true, out);
    return !out.empty();
}

bool PhysicsWorld::checkCapsule(const Vec3& p1, const Vec3& p2, float radius, uint32_t layerMask,
                                QueryTriggers triggers) const {
    std::vector<Collider*> out;
    if (!isFinite(p1) || !isFinite(p2) || !(radius >= 0)) return false;
    btTransform at;
    btCapsuleShape capsule = capsuleBetween(p1, p2, std::max(radius, 1e-6f), at);
    const QueryFilter f = filterFor(layerMask, triggers);
    overlap(capsule, at, p1, p2, radius, f, true, out);
    return !out.empty();
}

}  // namespace engine
