// The sweep of a fast body over its step, for its predictive contact and the clamp of its
// step: Bullet's own rules for it (never the body itself, only what answers contacts, only
// motion into the surface, the pair cache's filter and the dispatcher's), and the world's last
// word on each hit (CompoundSweepWorld::sweepMeets). Internal to engine/physics.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

class btDispatcher;
class btOverlappingPairCache;

namespace engine {

class CompoundSweepWorld;

class ClampSweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
public:
    /// Sweeps `me` from `from` to `to`; hits deeper than `allowedPenetration` along the motion
    /// count, shallower ones do not.
    ClampSweepCallback(const CompoundSweepWorld& world, btOverlappingPairCache* pairs,
                       btDispatcher* dispatcher, btCollisionObject* me, const btVector3& from,
                       const btVector3& to, btScalar allowedPenetration);

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override;

private:
    const CompoundSweepWorld& world_;
    btOverlappingPairCache* pairs_;
    btDispatcher* dispatcher_;
    btCollisionObject* me_;
    btScalar allowedPenetration_;
};

}  // namespace engine
