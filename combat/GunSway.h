// The weapon root's turn with the camera. For now it follows the camera's pitch and yaw and
// takes the lean roll; the sway amounts and the firing kick come with the weapons.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace game {

class FPSRigidBodyWalker;

class GunSway : public engine::Behaviour<GunSway> {
public:
    static constexpr float kLeanRoll = 10;  ///< degrees of roll per unit of lean

    float swayAmount = 1;
    engine::Ref<engine::GameObject> cameraObj;  ///< the main camera's parent
    engine::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    engine::Vec3 tempEulerAngles;

    void start() override;
    void update() override;
};

}  // namespace game
