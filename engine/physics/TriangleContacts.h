// The contact of a box or a capsule with one triangle of a mesh, in closed form: the general
// convex solver loses centimetre shapes against triangles (shells and thin capsules sink
// through terrain), while these few planes and segments hold at any size. The triangle is
// rounded by the mesh's margin and two-sided, as it is to that solver, but for two rules that
// keep a terrain solid: a shape over the face leaves across it, and a shape sunk behind it by
// less than half its own depth leaves in front. Internal to engine/physics.
#pragma once

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace engine {

struct TriangleContacts {
    static constexpr int kMaxPoints = 4;  ///< what a manifold keeps

    /// Unit, world, from the triangle towards the other shape: the way out of least overlap.
    btVector3 normal{0, 0, 0};
    /// Along `normal` between the shape and the bare triangle: negative, the overlap;
    /// positive, a lower bound on their distance (the widest gap along any tested axis).
    btScalar gap = BT_LARGE_FLOAT;
    int count = 0;
    /// The points, world, on the triangle's surface; the other shape's point of each is
    /// onTriangle[i] + normal * distance[i].
    btVector3 onTriangle[kMaxPoints];
    btScalar distance[kMaxPoints] = {};

    /// A box of `halfExtents` (its whole size, sharp edges) at `pose` against the triangle
    /// `tri` (world) rounded by `margin`; points no farther apart than `reach`.
    static TriangleContacts box(const btVector3& halfExtents, const btTransform& pose,
                                const btVector3 (&tri)[3], btScalar margin, btScalar reach);
    /// A capsule (the segment `a`–`b` rounded by `radius`) against the triangle.
    static TriangleContacts capsule(const btVector3& a, const btVector3& b, btScalar radius,
                                    const btVector3 (&tri)[3], btScalar margin, btScalar reach);
};

}  // namespace engine
