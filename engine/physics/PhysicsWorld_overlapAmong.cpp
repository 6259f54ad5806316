// PhysicsWorld: a sphere overlap among colliders the caller names. Each candidate passes the
// tests overlapSphere's walk and filter would put it to (its broadphase box, or its sensor's,
// against the sphere's box and the sphere; the query filter; the exact distance), computed the
// same way, so that the answer and its order are the same.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <algorithm>
#include <cstring>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

namespace {

/// The smallest distance from a point (the origin of `at`, in mesh space) to a mesh's
/// triangles near it.
struct PointToTriangles : btTriangleCallback {
    btTransform at;
    float best = BT_LARGE_FLOAT;
    void processTriangle(btVector3* t, int, int) override {
        const Vec3 p = fromBt(at.getOrigin());
        Vec3 q = geometry::closestOnTriangle(p, fromBt(t[0]), fromBt(t[1]), fromBt(t[2]));
        best = std::min(best, (q - p).length());
    }
};

/// The squared distance, then the creation order (a positive float's bits order like it).
uint64_t sortKey(float distance2, uint64_t serial) {
    uint32_t bits;
    static_assert(sizeof bits == sizeof distance2);
    std::memcpy(&bits, &distance2, sizeof bits);
    return (uint64_t(bits) << 32) | (serial & 0xffffffffu);
}

}  // namespace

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
            PointToTriangles td;
            td.at = t.inverseTimes(at);
            btVector3 mlo, mhi;
            sphere.getAabb(td.at, mlo, mhi);
            static_cast<const btConcaveShape*>(c.shape_.get())->processAllTriangles(&td, mlo, mhi);
            const float distance = std::max(td.best, 0.0f);
            distance2 = distance * distance;
        }
        if (distance2 > reach2) continue;
        found.push_back({sortKey(distance2, c.serial_), &c});
    }
    std::sort(found.begin(), found.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    out.reserve(found.size());
    for (const auto& entry : found)
        out.push_back(entry.second);
    return out;
}

}  // namespace engine
