// Bullet's narrow phase for a sphere against a capsule in closed form: the distance from the
// sphere's centre to the capsule's segment, in place of the general convex solver. Sight
// spheres meet every soldier's capsule within their radius at every step, so this pair is the
// most common one the world tests. Internal to engine/physics.
#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

namespace engine {

class SphereCapsuleAlgorithm : public btActivatingCollisionAlgorithm {
public:
    /// `swapped`: the first object is the capsule.
    SphereCapsuleAlgorithm(btPersistentManifold* manifold,
                           const btCollisionAlgorithmConstructionInfo& ci,
                           const btCollisionObjectWrapper* first,
                           const btCollisionObjectWrapper* second, bool swapped);
    ~SphereCapsuleAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;  // no continuous collision for this pair, as for Bullet's sphere pairs
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    /// Registered with the dispatcher for both orders of the pair; it must outlive it.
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
