// The gunner's animator layer 1 (the turned-aside pose): on while the camera looks more than
// 15 degrees away from the gunner's facing, in the plane, off otherwise.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Animator;
}

namespace game {

class MachineGunCharacterAnimationHandling
    : public engine::Behaviour<MachineGunCharacterAnimationHandling> {
public:
    static constexpr float kLookDistance = 100;  ///< units ahead of the camera
    static constexpr float kTurnedAngle = 15;    ///< degrees; above it layer 1 plays
    static constexpr int kTurnedLayer = 1;

    static engine::ClassWide<float> angle;  ///< degrees between facing and look, last frame

    engine::Vec3 directionPos;              ///< the point looked at
    bool rotateToLookCamDirection = false;  ///< not read

    void start() override;
    void update() override;

private:
    engine::Ref<engine::Animator> animator_;
    bool warned_ = false;
};

}  // namespace game
