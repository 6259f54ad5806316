// The player's weapon pose and view field. For now its zoom mode, the reload and switch
// flags other parts write, the field of view at the hip, running and aiming, and the
// camera-and-weapon bob animator's walking, running and idle states and speed; the weapon's
// positions, sway and kick come with the weapons.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Animator;
class Camera;
}  // namespace engine

namespace game {

class FPSPlayer;
class FPSRigidBodyWalker;
class SmoothMouseLook;
class WeaponBehavior;

class Ironsights : public engine::Behaviour<Ironsights> {
public:
    static constexpr float kBobSpeedRate = 16;     ///< bob animator speed change per s
    static constexpr float kMoveInputRate = 3.5f;  ///< moveInputAmt change per s

    /// 0: aim while the zoom button is held; 1: each press toggles; 2: a tap toggles and a
    /// hold longer than FPSPlayer::kZoomDelayTap ends on release.
    int zoomMode = 2;

    engine::Ref<engine::GameObject> playerObj, weaponObj, CameraObj;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Animator> CamAndWeapAnimator;
    engine::Ref<SmoothMouseLook> MouseLookComponent;  ///< the look of CameraObj
    engine::Ref<FPSRigidBodyWalker> FPSWalker;
    engine::Ref<FPSPlayer> FPSPlayerComponent;
    engine::Ref<WeaponBehavior> WeaponBehaviorComponent;

    float defaultFov = 75, sprintFov = 85;  ///< degrees
    float nextFov = 75, newFov = 75;
    float FovSmoothSpeed = 0.15f;  ///< s
    float dampFOV = 0;
    bool dzAiming = false;
    bool reloading = false;
    float switchMove = 0, climbMove = 0;
    float side = 0, raise = 0;
    engine::Vec3 weapAngleBobAmt;
    float walkBobSpeed = 1, sprintBobSpeed = 1, crouchBobSpeed = 1, proneBobSpeed = 1,
          zoomBobSpeed = 1, zoomBobSpeedCrouch = 1;
    float moveInputSpeed = 0, moveInputAmt = 0;

    static void reflect(engine::Reflector<Ironsights>& r);

    void start() override;
    void update() override;

    void PlayWalkingAnim() { setBob(true, false, false); }
    void PlaySprintingAnim() { setBob(false, true, false); }
    void PlayIdleAnim() { setBob(false, false, true); }

private:
    void setBob(bool walking, bool sprinting, bool idle);
    void moveBobSpeed(float target);
};

}  // namespace game
