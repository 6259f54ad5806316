/*
 * Keeps a filtered triangle mesh in local space and answers bounds, closest-point and ray queries
 * on it, or turns it into a Bullet shape. setMesh does the filtering once, so the other methods
 * index vertices without checking. The scale is applied anew on each call, mostly through
 * scaled(), whose output feeds the Bullet shape, the appended triangles and the slower ray test.
 * Rays go through the simulated shape's tree when its scale fits, else over each triangle in turn.
 */
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/math/Mathf.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

namespace {

// A cross product's length is twice the triangle's area, so the cut is at a doubled area of 1e-6:
// legs of 0.5 mm at a right angle give 2.5e-7, squared 6.25e-14, and are dropped.
constexpr float kMinTriangleArea2 = 1e-12f;  // m^4: squared doubled area of a degenerate one

const MeshCollider::Mesh& emptyMesh() {
    // A static, because vertices() and indices() return references that must stay valid when no
    // mesh was set.
    static const MeshCollider::Mesh kEmpty;
    return kEmpty;
}

/// The vertex and index arrays a Bullet mesh shape reads; they must outlive the shape.
struct MeshBuffers {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;

    MeshBuffers(const std::vector<Vec3>& v, std::vector<int> i) : indices(std::move(i)) {
        vertices.reserve(v.size() * 3);
        for (const Vec3& p : v) {
            vertices.push_back(p.x);
            vertices.push_back(p.y);
            vertices.push_back(p.z);
        }
        // Bullet keeps these pointers and copies no data, so they are taken once both vectors are
        // full; growing either afterwards would leave them dangling.
        btIndexedMesh m;
        m.m_numTriangles = int(indices.size() / 3);
        m.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
        m.m_triangleIndexStride = 3 * sizeof(int);
        m.m_numVertices = int(v.size());
        m.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
        m.m_vertexStride = 3 * sizeof(btScalar);
        m.m_indexType = PHY_INTEGER;
        m.m_vertexType = PHY_FLOAT;
        array.addIndexedMesh(m, PHY_INTEGER);
    }
};

/// A BVH mesh shape that owns its buffers. The buffers are the first base, so they are
/// built before the shape reads them and destroyed after it.
class OwnedMeshShape : private MeshBuffers, public btBvhTriangleMeshShape {
public:
    // The two flags ask for quantized bounds and for the tree to be built at once, which reads the
    // triangles during construction.
    OwnedMeshShape(const std::vector<Vec3>& v, std::vector<int> i)
        : MeshBuffers(v, std::move(i)), btBvhTriangleMeshShape(&array, true, true) {}
};

}  // namespace

// Fills a new Mesh instead of editing the held one, which copies of this collider may share.
// Rejected triangles lose their indices only; the vertices all stay, so the kept indices need no
// renumbering.
void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = std::move(vertices);
    const size_t n = mesh->vertices.size();
    // One or two leftover indices count as one dropped triangle: 7 indices make two triangles and
    // one drop.
    size_t dropped = indices.size() % 3 ? 1 : 0;
    for (size_t k = 0; k + 2 < indices.size(); k += 3) {
        const int a = indices[k], b = indices[k + 1], c = indices[k + 2];
        auto bad = [n](int i) { return i < 0 || size_t(i) >= n; };
        if (bad(a) || bad(b) || bad(c)) {
            ++dropped;
            continue;
        }
        const Vec3 &pa = mesh->vertices[size_t(a)], &pb = mesh->vertices[size_t(b)],
                   &pc = mesh->vertices[size_t(c)];
        // The finite test can't be left to the area test: a NaN area compares false with the limit
        // and would pass.
        if (!isFinite(pa) || !isFinite(pb) || !isFinite(pc) ||
            Vec3::cross(pb - pa, pc - pa).sqrLength() < kMinTriangleArea2) {
            ++dropped;
            continue;
        }
        mesh->indices.insert(mesh->indices.end(), {a, b, c});
    }
    mesh_ = std::move(mesh);
    dropped_ = dropped;
    shapeChanged();
}

const std::vector<Vec3>& MeshCollider::vertices() const {
    return (mesh_ ? *mesh_ : emptyMesh()).vertices;
}

const std::vector<int>& MeshCollider::indices() const {
    return (mesh_ ? *mesh_ : emptyMesh()).indices;
}

// Appends to what the lists already hold, so new indices are shifted by the old vertex count:
// after 8 vertices, index 0 becomes 8.
void MeshCollider::scaled(const Vec3& scale, std::vector<Vec3>& v, std::vector<int>& i) const {
    const Mesh& m = mesh_ ? *mesh_ : emptyMesh();
    v.reserve(v.size() + m.vertices.size());
    const int base = int(v.size());
    for (const Vec3& p : m.vertices)
        v.push_back(Vec3::scale(p, scale));
    // An odd number of negative factors mirrors: (-1, 1, 1) turns triangle 0 1 2 into 0 2 1, while
    // (-1, -1, 1) is a mere rotation and keeps the order.
    const bool mirrored = scale.x * scale.y * scale.z < 0;
    for (size_t k = 0; k + 2 < m.indices.size(); k += 3) {
        i.push_back(base + m.indices[k]);
        i.push_back(base + m.indices[k + (mirrored ? 2 : 1)]);
        i.push_back(base + m.indices[k + (mirrored ? 1 : 2)]);
    }
}

Bounds MeshCollider::shapeBounds(const Vec3& scale) const {
    const Mesh& m = mesh_ ? *mesh_ : emptyMesh();
    // Without this, an empty mesh would yield inverted infinite bounds.
    if (m.indices.empty()) return {};
    Vec3 lo{mathf::kInfinity, mathf::kInfinity, mathf::kInfinity}, hi = -lo;
    // Goes by the indices, so vertices that no kept triangle uses, which may be non-finite, don't
    // count.
    for (int k : m.indices) {
        Vec3 p = Vec3::scale(m.vertices[size_t(k)], scale);
        lo = Vec3::min(lo, p);
        hi = Vec3::max(hi, p);
    }
    return Bounds::fromMinMax(lo, hi);
}

Vec3 MeshCollider::closestPointInShape(const Vec3& p, const Vec3& scale) const {
    const Mesh& m = mesh_ ? *mesh_ : emptyMesh();
    // With no triangles the point itself comes back.
    Vec3 best = p;
    float bestD = mathf::kInfinity;
    for (size_t k = 0; k + 2 < m.indices.size(); k += 3) {
        Vec3 q =
            geometry::closestOnTriangle(p, Vec3::scale(m.vertices[size_t(m.indices[k])], scale),
                                        Vec3::scale(m.vertices[size_t(m.indices[k + 1])], scale),
                                        Vec3::scale(m.vertices[size_t(m.indices[k + 2])], scale));
        float d = (q - p).sqrLength();
        if (d < bestD) {
            bestD = d;
            best = q;
        }
    }
    return best;
}

// Writes distance and normal only on a hit. Both paths ignore back faces, so they depend on the
// winding that scaled() corrects for mirroring.
bool MeshCollider::raycastShape(const Vec3& o, const Vec3& d, float maxDistance, const Vec3& scale,
                                float& distance, Vec3& normal) const {
    auto* bvh = dynamic_cast<const btBvhTriangleMeshShape*>(simulatedShape());
    // The tree was built from scaled vertices, so it answers only for exactly that scale.
    if (bvh && simulatedScale() == scale) {
        // Front faces only: Bullet's test with back faces filtered, through the mesh's tree.
        struct Closest : btTriangleRaycastCallback {
            Closest(const btVector3& from, const btVector3& to)
                : btTriangleRaycastCallback(from, to, kF_FilterBackfaces) {}
            btScalar reportHit(const btVector3& n, btScalar fraction, int, int) override {
                if (fraction < m_hitFraction) {
                    m_hitFraction = fraction;
                    normal = n;
                    hit = true;
                }
                // Bullet takes the returned fraction as its new limit, so later triangles must be
                // nearer to be reported.
                return m_hitFraction;
            }
            btVector3 normal{0, 1, 0};
            bool hit = false;
        };
        const btVector3 from = toBt(o), to = toBt(o + d * maxDistance);
        Closest cb(from, to);
        const_cast<btBvhTriangleMeshShape*>(bvh)->performRaycast(&cb, from, to);
        if (!cb.hit) return false;
        // The fraction runs along the whole segment: 0.25 of a 40 m ray is 10 m.
        distance = cb.m_hitFraction * maxDistance;
        normal = fromBt(cb.normal).normalized();
        if (Vec3::dot(normal, d) > 0) normal = -normal;
        return true;
    }
    std::vector<Vec3> v;
    std::vector<int> idx;
    scaled(scale, v, idx);
    bool any = false;
    for (size_t k = 0; k + 2 < idx.size(); k += 3) {
        const Vec3 &a = v[size_t(idx[k])], &b = v[size_t(idx[k + 1])], &c = v[size_t(idx[k + 2])];
        // The normal must oppose the ray; a triangle seen edge-on or flattened by a zero scale
        // gives 0 and is skipped too.
        if (Vec3::dot(Vec3::cross(b - a, c - a), d) >= 0) continue;  // back face
        float t;
        Vec3 n;
        // After the first hit its distance becomes the limit, so the nearest hit remains at the
        // end.
        if (geometry::rayTriangle(o, d, any ? distance : maxDistance, a, b, c, t, n)) {
            any = true;
            distance = t;
            normal = n;
        }
    }
    return any;
}

void MeshCollider::appendShapeTriangles(const Vec3& scale, std::vector<Vec3>& vertices,
                                        std::vector<int>& indices) const {
    scaled(scale, vertices, indices);
}

std::unique_ptr<btCollisionShape> MeshCollider::buildShape(const Vec3& scale) {
    if (dropped_) {
        if (Engine* e = gameObject().engine())
            e->log().warning("MeshCollider on '{0}': {1} bad triangles dropped",
                             gameObject().name(), dropped_);
        // Cleared so that a rebuild of the same mesh doesn't repeat the warning.
        dropped_ = 0;
    }
    std::vector<Vec3> v;
    std::vector<int> i;
    scaled(scale, v, i);
    if (i.empty()) {
        if (Engine* e = gameObject().engine())
            e->log().warning("MeshCollider on '{0}' has no triangles; it collides with nothing",
                             gameObject().name());
        return nullptr;
    }
    // The shape gets its own vertex copy and takes over the indices, so it needs neither these
    // locals nor mesh_ afterwards.
    return std::make_unique<OwnedMeshShape>(v, std::move(i));
}

}  // namespace engine
