// Bullet's broadphase pair filter for the physics world: it asks the world whether two
// objects may ever touch (layers, ignored pairs, static pairs). Internal to engine/physics.
#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace engine {

class PhysicsWorld;

class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(PhysicsWorld& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

private:
    PhysicsWorld& world_;
};

}  // namespace engine
