// PhysicsWorld: collider wireframes for debug drawing.
#include <algorithm>
#include <set>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {
constexpr size_t kMaxDebugTriangles = 4096;  ///< per collider; big meshes draw their start
}  // namespace

// Appends to `out` without clearing it, so lines already there stay. Triangles come out in shape
// space with the built scale applied; the pose then adds only rotation and position.
void PhysicsWorld::debugLines(std::vector<DebugLine>& out) const {
    if (!debugDraw_) return;
    std::vector<Vec3> v;
    std::vector<int> idx;
    std::set<std::pair<int, int>> edges;
    for (const Collider* c : colliders_) {
        if (!c->shape_) continue;
        Color color{0.6f, 0.6f, 0.6f};  // static
        // The first match wins: a trigger on a body takes the trigger colour, and a kinematic body
        // shows as kinematic even while it sleeps.
        if (c->isController()) {
            color = {0, 1, 1};
        } else if (c->isTrigger_) {
            color = {1, 0.92f, 0.016f};
        } else if (const Rigidbody* b = c->body_) {
            color = b->isKinematic_   ? Color{0.2f, 0.4f, 1}
                    : b->isSleeping() ? Color{0, 0.4f, 0}
                                      : Color{0, 1, 0};
        }
        v.clear();
        idx.clear();
        // Indices start again from 0 for each collider, so edges left from the last one would hide
        // lines of this one.
        edges.clear();
        c->appendShapeTriangles(c->builtScale_, v, idx);
        btTransform t;
        shapeTransform(*c, t);
        const Vec3 p = fromBt(t.getOrigin());
        const Quat q = fromBt(t.getRotation());
        const size_t tris = std::min(idx.size() / 3, kMaxDebugTriangles);
        for (size_t k = 0; k < tris; ++k)
            for (int e = 0; e < 3; ++e) {
                int a = idx[k * 3 + size_t(e)], b = idx[k * 3 + size_t((e + 1) % 3)];
                // Sorting the ends makes 0-2 and 2-0 one key. A quad of triangles 0,1,2 and 0,2,3
                // gives five lines, not six.
                if (!edges.insert({std::min(a, b), std::max(a, b)}).second) continue;
                out.push_back({p + q * v[size_t(a)], p + q * v[size_t(b)], color});
            }
    }
}

}  // namespace engine
