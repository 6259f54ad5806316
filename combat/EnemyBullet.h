// A bullet a scene fires at the sniper-position rig: one ray along its flight when it starts;
// what it meets takes 10 damage when it is the rig's damage receiver, and an impact effect
// (body or ground) stays 2 s at the hit. It does nothing per frame.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Rigidbody;
}

namespace game {

class EnemyBullet : public engine::Behaviour<EnemyBullet> {
public:
    static constexpr float kRange = 1000;  ///< units
    static constexpr int kDamage = 10;
    static constexpr float kFxLifetime = 2;  ///< s

    engine::Ref<engine::Rigidbody> rigidBody;                ///< taken when it starts
    engine::Vec3 positionTmp;                                ///< where it started
    engine::Ref<engine::GameObject> GroundHitFX, BodyHitFX;  ///< templates
    float Raysize = 0;                                       ///< not read

    void start() override;
};

}  // namespace game
