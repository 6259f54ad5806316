// A sphere swept against the triangles of a concave shape, in closed form: the general convex
// cast loses a centimetre sphere against a triangle a hundred metres across (float rounding
// of that size swamps the radius), so a fast shell could miss the terrain altogether.
// Internal to engine/physics.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

namespace engine {

struct MeshSphereCast {
    /// The first time in [0, 1] at which a sphere of `radius` moving from `from` to `to`
    /// (world) touches triangle `tri` (world) rounded by `margin`, with the unit normal out of
    /// the triangle towards the sphere's middle there and the touched point on the triangle.
    /// False when it never does; a sphere already touching at the start hits at 0.
    static bool triangle(const btVector3& from, const btVector3& to, btScalar radius,
                         const btVector3 (&tri)[3], btScalar margin, btScalar& fraction,
                         btVector3& normal, btVector3& point);

    /// Sweeps the sphere over the concave shape of `mesh`, handing each triangle's hit nearer
    /// than the callback's closest to it as Bullet's cast would, the triangle's face towards
    /// `from` as the normal; true when any was handed.
    static bool mesh(btScalar radius, const btVector3& from, const btVector3& to,
                     const btCollisionObject& mesh, btCollisionWorld::ConvexResultCallback& found);
};

}  // namespace engine
