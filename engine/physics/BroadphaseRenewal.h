// A new box for a proxy of Bullet's tree broadphase, as its setAabb gives it, with a pair search
// that skips, unasked, the pairs the pair filter is known to refuse. Internal to engine/physics.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine {

/// True only where the pair filter is sure to refuse `other` with the proxy being renewed:
/// such a pair is counted as met, as Bullet counts it, but never offered to the filter.
using PairRefused = bool (*)(const btBroadphaseProxy* other);

/// btDbvtBroadphase::setAabb(proxy, lo, hi) step for step: the same tree updates, stage
/// lists, counters and pairs, added in the same order. Most of what an animated collider's box
/// meets is another collider that stands as still as it does to Bullet, whose pairs the filter
/// would refuse one by one. The box the proxy holds already, which most of a kinematic body's
/// steps give it, is settled without Bullet's tree test.
void renewBounds(btDbvtBroadphase& bp, btDbvtProxy* proxy, const btVector3& lo, const btVector3& hi,
                 PairRefused refused);

/// btCollisionWorld::updateSingleAabb(o) step for step, for an object in `bp` (its box widened
/// by the contact threshold and, with `continuous`, also covering where a dynamic body is headed),
/// its setAabb as renewBounds. False, with nothing changed, for a box of a size Bullet refuses:
/// its own call then turns the object off.
bool renewObjectBounds(btDbvtBroadphase& bp, btCollisionObject& o, bool continuous,
                       PairRefused refused);

}  // namespace engine
