/*
 * Collides one box or capsule with one triangle and writes the contacts into a Bullet manifold.
 * Construction settles which manifold is used: the one passed in, or one requested from the
 * dispatcher, which the destructor then gives back. Each processCollision call moves the triangle
 * to world space, has TriangleContacts compute the points, and reports them in the order of the
 * manifold's bodies. Ownership also decides who refreshes and lists the manifold.
 */
#include "engine/physics/ConvexTriangleAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <new>

#include "engine/physics/TriangleContacts.h"

namespace engine {

ConvexTriangleAlgorithm::ConvexTriangleAlgorithm(btPersistentManifold* manifold,
                                                 const btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* first,
                                                 const btCollisionObjectWrapper* second)
    : btActivatingCollisionAlgorithm(ci, first, second), manifold_(manifold) {
    // A mesh's triangle shares the concave pair's manifold; a lone triangle makes its own.
    if (!manifold_ &&
        m_dispatcher->needsCollision(first->getCollisionObject(), second->getCollisionObject())) {
        manifold_ =
            m_dispatcher->getNewManifold(first->getCollisionObject(), second->getCollisionObject());
        ownsManifold_ = true;
    }
}

ConvexTriangleAlgorithm::~ConvexTriangleAlgorithm() {
    // A shared manifold stays with the concave algorithm; releasing it here would leave that
    // algorithm with a dangling pointer.
    if (ownsManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void ConvexTriangleAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                               const btCollisionObjectWrapper* body1,
                                               const btDispatcherInfo&, btManifoldResult* result) {
    // Null when none was passed in and the dispatcher's filter refused the pair.
    if (!manifold_) return;
    result->setPersistentManifold(manifold_);
    // The pair can come in either order, so the shape type, not the position, tells which one is
    // the triangle.
    const bool triFirst = body0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* triWrap = triFirst ? body0 : body1;
    const btCollisionObjectWrapper* otherWrap = triFirst ? body1 : body0;
    const auto* triangle = static_cast<const btTriangleShape*>(triWrap->getCollisionShape());
    const btTransform& triPose = triWrap->getWorldTransform();
    const btVector3 tri[3] = {triPose * triangle->m_vertices1[0],
                              triPose * triangle->m_vertices1[1],
                              triPose * triangle->m_vertices1[2]};
    // Points still apart by up to this distance are asked for too, so a contact can exist before
    // the surfaces touch.
    const btScalar reach = manifold_->getContactBreakingThreshold();
    const btCollisionShape* other = otherWrap->getCollisionShape();
    const btTransform& pose = otherWrap->getWorldTransform();
    TriangleContacts c;
    if (other->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const auto* box = static_cast<const btBoxShape*>(other);
        c = TriangleContacts::box(box->getHalfExtentsWithMargin(), pose, tri, triangle->getMargin(),
                                  reach);
    } else {
        // Whatever is not a box is cast to a capsule unchecked, so this algorithm may be
        // registered for those two shapes only.
        const auto* capsule = static_cast<const btCapsuleShape*>(other);
        // Bullet's half height leaves out the round caps, so the segment joins the two sphere
        // centres: a capsule 2 tall with radius 0.5 gives ends 0.5 either side of its origin.
        const btVector3 half =
            pose.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
        c = TriangleContacts::capsule(pose.getOrigin() + half, pose.getOrigin() - half,
                                      capsule->getRadius(), tri, triangle->getMargin(), reach);
    }
    // The result wants the normal pointing from the manifold's second object to its first,
    // and the point on that second object; the concave algorithm puts the mesh second
    // whichever order the pair came in.
    const bool meshSecond = manifold_->getBody1() == triWrap->getCollisionObject();
    for (int i = 0; i < c.count; ++i) {
        // With the triangle at y = 0, normal (0, 1, 0) and distance -0.01, the mesh-first case
        // passes normal (0, -1, 0) and the point at y = -0.01, on the convex shape.
        if (meshSecond)
            result->addContactPoint(c.normal, c.onTriangle[i], c.distance[i]);
        else
            result->addContactPoint(-c.normal, c.onTriangle[i] + c.normal * c.distance[i],
                                    c.distance[i]);
    }
    // A shared manifold is refreshed by the concave algorithm once its triangles are done.
    if (ownsManifold_) result->refreshContactPoints();
}

void ConvexTriangleAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    // A shared manifold is left out, since the concave algorithm lists it itself.
    if (manifold_ && ownsManifold_) manifolds.push_back(manifold_);
}

btCollisionAlgorithm* ConvexTriangleAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    // Bullet owns the storage: the dispatcher's pool hands it out and frees it after calling
    // the destructor.
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(ConvexTriangleAlgorithm));
    return ::new (mem) ConvexTriangleAlgorithm(ci.m_manifold, ci, body0, body1);
}

}  // namespace engine
