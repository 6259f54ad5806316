// Bullet's narrow phase for a sphere against a capsule or a box in closed form, in place of
// the general convex solver: the distance from the sphere's centre to the other shape's core
// (a capsule's segment, a box shrunk by its margin), less both rounding radii, which is what
// that solver finds for these shapes. Sight spheres meet every soldier's capsule within their
// radius and the ground's boxes at every step, so these pairs are the ones the world tests
// most. Internal to engine/physics.
#pragma once

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <LinearMath/btTransform.h>

namespace engine {

class SpherePrimitiveAlgorithm : public btActivatingCollisionAlgorithm {
public:
    /// `swapped`: the first object is the capsule or box.
    SpherePrimitiveAlgorithm(btPersistentManifold* manifold,
                             const btCollisionAlgorithmConstructionInfo& ci,
                             const btCollisionObjectWrapper* first,
                             const btCollisionObjectWrapper* second, bool swapped);
    ~SpherePrimitiveAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;  // no continuous collision for this pair, as for Bullet's sphere pairs
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    /// True for the shapes this algorithm meets a sphere with.
    static bool handles(int shapeType) {
        return shapeType == CAPSULE_SHAPE_PROXYTYPE || shapeType == BOX_SHAPE_PROXYTYPE;
    }
    /// The distance from a sphere (`centre`, `radius`) to a capsule or box at `pose`
    /// (negative: the overlap depth), and the unit way out of that shape towards the sphere
    /// (`outward`) with its surface point there (`surface`).
    static btScalar gap(const btVector3& centre, btScalar radius, const btCollisionShape& other,
                        const btTransform& pose, btVector3* outward = nullptr,
                        btVector3* surface = nullptr);

    /// gap() alone, without the way out: the same steps to the same distance, for the
    /// sensors' many tests that want no more.
    static btScalar distance(const btVector3& centre, btScalar radius,
                             const btCollisionShape& other, const btTransform& pose);

    /// Registered with the dispatcher for both orders of both pairs; it must outlive it.
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(
            btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
            const btCollisionObjectWrapper* body1) override;
    };

private:
    btPersistentManifold* manifold_ = nullptr;
    bool ownsManifold_ = false;
    bool swapped_ = false;
};

}  // namespace engine
