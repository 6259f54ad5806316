// A small wanderer with a character controller: it runs to random points or idles, deciding
// anew every AiDelayMin..AiDelayMax seconds, and falls when off the ground.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Animation;
class CharacterController;
}  // namespace engine

namespace game {

class Enemy : public engine::Behaviour<Enemy> {
public:
    static constexpr float kFallRate = 90;  ///< m/s² of fall speed, times GravityMult
    static constexpr float kTurnRate = 5;   ///< share of the turn a second
    static constexpr float kFade = 0.3f;    ///< s of a pose cross-fade

    float GravityMult = 1, Slip = 10, Speed = 3, PatolDistance = 200;
    float AiDelayMin = 1, AiDelayMax = 10;
    std::string RunPose = "Run", IdlePose = "Idle";
    float DistanceToGround = 0.1f;
    engine::Ref<engine::Animation> AnimationObject;
    engine::Ref<engine::CharacterController> characterController;
    int state = 0;
    float timethink = 0;
    engine::Vec3 targetPosition, moveDirection;
    float fallvelocity = 0;
    bool isGrounded = false;

    void start() override;
    void update() override;

private:
    bool groundTest();
};

}  // namespace game
