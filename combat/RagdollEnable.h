// A body that can fall as a ragdoll: its colliders and rigid bodies, gathered when it starts,
// go from animated to simulated at once.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

class RagdollEnable : public engine::Behaviour<RagdollEnable> {
public:
    std::vector<engine::Ref<engine::Collider>> rigColliders;     ///< its own and its children's
    std::vector<engine::Ref<engine::Rigidbody>> rigRigidbodies;  ///< its own and its children's

    static void reflect(engine::Reflector<RagdollEnable>& r);

    void start() override;
    /// The animator off, the body's own sphere and capsule removed, then EnableDeath.
    void EnableRagdoll();
    /// Every gathered body simulated, every gathered collider solid; the body leaves its parent.
    void EnableDeath();
};

}  // namespace game
