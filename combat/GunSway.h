// The weapon root's turn with the camera: the camera's pitch and yaw, the roll brought round
// to the camera's, the lean roll and a roll kick while firing; it also bounds the sights'
// side and raise offsets by the weapon's sway amounts.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace game {

class CameraControl;
class FPSPlayer;
class FPSRigidBodyWalker;
class InputControl;
class Ironsights;
class WeaponBehavior;

class GunSway : public engine::Behaviour<GunSway> {
public:
    static constexpr float kLeanRoll = 10;             ///< degrees of roll per unit of lean
    static constexpr float kRollFollowRate = 0.0625f;  ///< degrees per s towards the camera's
    static constexpr float kKickSmoothTime = 0.075f;   ///< s

    engine::Ref<engine::GameObject> myTransform;
    engine::Ref<CameraControl> CameraControlComponent;
    engine::Ref<engine::GameObject> playerObj;
    engine::Ref<engine::GameObject> cameraObj;  ///< the main camera's parent
    engine::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    engine::Ref<Ironsights> IronsightsComponent;
    engine::Ref<FPSPlayer> FPSPlayerComponent;
    engine::Ref<InputControl> InputComponent;
    engine::Ref<WeaponBehavior> WeaponBehaviorComponent;

    float swayAmount = 1;                 ///< written by the weapon pivot
    float swayVal = 1;                    ///< swayAmount, halved while aiming
    float swingAmt = 0.035f;              ///< bound of the side and raise offsets, units
    float localSide = 0, localRaise = 0;  ///< designer offsets
    engine::Vec3 targetRotation;
    float zDamp = 0, zDampVel = 0;  ///< roll kick, degrees
    engine::Vec3 tempEulerAngles;

    void start() override;
    void update() override;
};

}  // namespace game
