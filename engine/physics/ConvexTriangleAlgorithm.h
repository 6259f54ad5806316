// Bullet's narrow phase for a box or a capsule against one triangle of a mesh, in place of
// the general convex solver, which lets centimetre shapes (spent shells, thin capsules) sink
// through the triangles it is handed. Bullet's concave algorithm makes one of these for each
// triangle a box or capsule overlaps and shares its manifold with it. Internal to
// engine/physics.
#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

namespace engine {

class ConvexTriangleAlgorithm : public btActivatingCollisionAlgorithm {
public:
    ConvexTriangleAlgorithm(btPersistentManifold* manifold,
                            const btCollisionAlgorithmConstructionInfo& ci,
                            const btCollisionObjectWrapper* first,
                            const btCollisionObjectWrapper* second);
    ~ConvexTriangleAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;  // the concave algorithm sweeps the whole mesh itself
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    /// Registered with the dispatcher for both orders of both pairs; it must outlive it.
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(
            btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
            const btCollisionObjectWrapper* body1) override;
    };

private:
    btPersistentManifold* manifold_ = nullptr;
    bool ownsManifold_ = false;
};

}  // namespace engine
