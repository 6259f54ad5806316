#include "engine/physics/MeshSphereCast.h"

#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

/// The first t in [0, 1] at which |p + d t| reaches r, `p` taken from the point to touch;
/// false when it never does.
bool reachSphere(const btVector3& p, const btVector3& d, btScalar r, btScalar& t) {
    const btScalar c = p.length2() - r * r;
    if (c <= 0) {
        t = 0;
        return true;
    }
    const btScalar a = d.length2(), b = p.dot(d);
    if (b >= 0 || a <= 0) return false;
    const btScalar disc = b * b - a * c;
    if (disc < 0) return false;
    t = c / (-b + std::sqrt(disc));  // the smaller root, without cancellation
    return t <= 1;
}

/// The first t in [0, 1] at which p + d t comes within r of the segment's line at a point
/// between its ends; false when it never does there.
bool reachEdge(const btVector3& p, const btVector3& d, const btVector3& e, btScalar r,
               btScalar& t) {
    const btScalar ee = e.length2();
    if (ee <= 0) return false;
    // Square to the edge.
    const btVector3 pp = p - e * (p.dot(e) / ee), dd = d - e * (d.dot(e) / ee);
    if (!reachSphere(pp, dd, r, t)) return false;
    const btScalar along = (p + d * t).dot(e);
    return along >= 0 && along <= ee;
}

struct Triangles : btTriangleCallback {
    btScalar radius, margin;
    btVector3 from, to;  ///< in the mesh's frame
    const btTransform& pose;
    const btCollisionObject& mesh;
    btCollisionWorld::ConvexResultCallback& found;
    bool any = false;

    Triangles(btScalar r, btScalar m, const btVector3& f, const btVector3& t,
              const btCollisionObject& o, btCollisionWorld::ConvexResultCallback& cb)
        : radius(r), margin(m), from(f), to(t), pose(o.getWorldTransform()), mesh(o), found(cb) {}

    void processTriangle(btVector3* v, int part, int index) override {
        const btVector3 tri[3] = {v[0], v[1], v[2]};
        btScalar fraction;
        btVector3 normal, point;
        if (!MeshSphereCast::triangle(from, to, radius, tri, margin, fraction, normal, point))
            return;
        if (fraction > found.m_closestHitFraction) return;
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = part;
        info.m_triangleIndex = index;
        // The way out is the triangle's face towards the sweep's start, also where the sphere
        // meets an edge: the terrain's inner edges would otherwise turn a shell landing across
        // one, as if it struck a ridge.
        btVector3 face = (tri[1] - tri[0]).cross(tri[2] - tri[0]);
        if (face.length2() > btScalar(1e-20)) {
            face.normalize();
            normal = face.dot(from - tri[0]) < 0 ? -face : face;
        }
        const btVector3 n = pose.getBasis() * normal, at = pose * point;
        btCollisionWorld::LocalConvexResult hit(&mesh, &info, n, at, fraction);
        found.addSingleResult(hit, true);
        any = true;
    }
};

}  // namespace

bool MeshSphereCast::triangle(const btVector3& from, const btVector3& to, btScalar radius,
                              const btVector3 (&tri)[3], btScalar margin, btScalar& fraction,
                              btVector3& normal, btVector3& point) {
    // About the sweep's start, so that a big triangle far away loses no precision near it.
    const btVector3 v[3] = {tri[0] - from, tri[1] - from, tri[2] - from};
    const btVector3 d = to - from;
    const btScalar r = radius + margin;
    const btVector3 wound = (v[1] - v[0]).cross(v[2] - v[0]);
    if (wound.length2() <= btScalar(1e-20)) return false;
    auto over = [&v, &wound](const btVector3& x) {
        for (int i = 0; i < 3; ++i) {
            const btVector3 e = v[(i + 1) % 3] - v[i];
            if (e.cross(wound).dot(x - v[i]) > 0) return false;
        }
        return true;
    };
    // Facing the start: the side the sphere comes from.
    btVector3 n = wound.normalized();
    btScalar s0 = -v[0].dot(n);
    if (s0 < 0) {
        n = -n;
        s0 = -s0;
    }
    const btScalar s1 = s0 + d.dot(n);
    // The face, first: it is the whole answer wherever the sphere meets it over the triangle.
    if (s0 >= r && s1 < r) {
        const btScalar t = (s0 - r) / (s0 - s1);
        const btVector3 c = d * t;
        if (over(c)) {
            fraction = t;
            normal = n;
            point = from + c - n * r;
            return true;
        }
    } else if (s0 < r && over(btVector3(0, 0, 0))) {
        fraction = 0;
        normal = n;
        point = from - n * s0;
        return true;
    }
    // Otherwise the first touch of an edge or a vertex.
    bool hit = false;
    btScalar best = 2;
    btVector3 touched;
    for (int i = 0; i < 3; ++i) {
        btScalar t;
        const btVector3 e = v[(i + 1) % 3] - v[i];
        if (reachEdge(-v[i], d, e, r, t) && t < best) {
            best = t;
            const btVector3 c = d * t - v[i];
            touched = v[i] + e * (c.dot(e) / e.length2());
            hit = true;
        }
        if (reachSphere(-v[i], d, r, t) && t < best) {
            best = t;
            touched = v[i];
            hit = true;
        }
    }
    if (!hit) return false;
    fraction = best;
    const btVector3 away = d * best - touched;
    normal = away.length2() > btScalar(1e-20) ? away.normalized() : n;
    point = touched + from;
    return true;
}

bool MeshSphereCast::mesh(btScalar radius, const btVector3& from, const btVector3& to,
                          const btCollisionObject& mesh,
                          btCollisionWorld::ConvexResultCallback& found) {
    const auto* shape = static_cast<const btConcaveShape*>(mesh.getCollisionShape());
    const btTransform inv = mesh.getWorldTransform().inverse();
    const btVector3 f = inv * from, t = inv * to;
    Triangles each(radius, shape->getMargin(), f, t, mesh, found);
    // Radius in the mesh's frame: its transform is rigid.
    const btVector3 reach(radius + shape->getMargin(), radius + shape->getMargin(),
                          radius + shape->getMargin());
    const btVector3 lo =
        btVector3(std::min(f.x(), t.x()), std::min(f.y(), t.y()), std::min(f.z(), t.z())) - reach;
    const btVector3 hi =
        btVector3(std::max(f.x(), t.x()), std::max(f.y(), t.y()), std::max(f.z(), t.z())) + reach;
    shape->processAllTriangles(&each, lo, hi);
    return each.any;
}

}  // namespace engine
