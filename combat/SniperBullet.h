// The sniper kit's ordinary rifle bullet: it flies straight and fast along its forward axis,
// testing the way it covers each frame, and hands what it strikes to that collider's kit hit
// receiver (with where it was fired, its damage and push); then it is gone. One that meets
// nothing is gone after its lifetime.
#pragma once

#include <cstdint>

#include "combat/CombatNames.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace game {

class SniperBullet : public engine::Behaviour<SniperBullet> {
public:
    float Speed = 800;    ///< units/s
    float Damage = 100;   ///< handed to the receiver
    float HitForce = 20;  ///< push along the flight
    float LifeTime = 3;   ///< s of game time without a hit
    /// Layers it strikes: not the rays' ignore layer (sight spheres), not the rig, not the
    /// soldiers' root capsules (their body parts take the hits).
    uint32_t HitMask =
        ~((1u << layer::kIgnoreRaycast) | (1u << layer::kPlayer) | (1u << layer::kSoldier));

    void start() override;
    void update() override;

    engine::Vec3 startPosition() const { return start_; }

private:
    engine::Vec3 start_;
    float age_ = 0;
    bool done_ = false;
};

}  // namespace game
