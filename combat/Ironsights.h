// The player's held weapon in front of the camera, placed every frame: the hip or aim pose,
// the field of view of the main and weapon cameras, the stance offsets (walk, run, crouch,
// prone, jump, switch, climb), idle sway and strafe offset, the kick-back after a shot, the
// pitch of the weapon's parent about `pivot`, the bob scales and the bob animator's pace, the
// sights sounds, the look sensitivity while aiming and the walker's aim-speed flag. The
// per-weapon values are the current WeaponBehavior's. Pose steps: Ironsights_pose.cpp.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Animator;
class AudioSource;
class Camera;
}  // namespace engine

namespace game {

class CamAndWeapAnims;
class CameraControl;
class FPSPlayer;
class FPSRigidBodyWalker;
class InputControl;
class PlayerWeapons;
class SmoothMouseLook;
class WeaponBehavior;
class WeaponPivot;

class Ironsights : public engine::Behaviour<Ironsights> {
public:
    static constexpr float kBobSpeedRate = 16;        ///< bob animator speed change per s
    static constexpr float kBobScaleRate = 24;        ///< weapon bob scale change per s
    static constexpr float kMoveInputRate = 3.5f;     ///< moveInputAmt change per s
    static constexpr float kOffsetRate = 16;          ///< run x offset and strafe factor per s
    static constexpr float kTeleportSnap = 0.1f;      ///< s after a teleport the pose snaps
    static constexpr float kKickBackTime = 0.1f;      ///< s after a shot the weapon is pushed back
    static constexpr float kKickSmoothTime = 0.25f;   ///< s
    static constexpr float kPivotSmoothTime = 0.04f;  ///< s
    static constexpr float kLoadSettle = 0.3f;  ///< s into the level before the weapon is placed
    static constexpr float kParentSettle = 0.005f;  ///< units per s the parent drifts home
    static constexpr float kLowShare = 0.85f;       ///< of the standing camera height: a low stance

    /// 0: aim while the zoom button is held; 1: each press toggles; 2: a tap toggles and a
    /// hold longer than FPSPlayer::kZoomDelayTap ends on release.
    int zoomMode = 2;

    engine::Ref<engine::GameObject> playerObj, weaponObj, CameraObj;
    engine::Ref<engine::Camera> WeapCameraObj;    ///< optional: the camera drawing the weapon
    engine::Ref<engine::GameObject> pivot;        ///< the weapon's parent pitches about it
    engine::Ref<engine::GameObject> gun, gunObj;  ///< the current weapon's object
    engine::Ref<WeaponBehavior> WeaponBehaviorComponent;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<SmoothMouseLook> MouseLookComponent;  ///< the look of CameraObj
    engine::Ref<CamAndWeapAnims> CamAndWeapAnimsComponent;
    engine::Ref<engine::Animator> CamAndWeapAnimator;
    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
    engine::Ref<FPSRigidBodyWalker> FPSWalker;
    engine::Ref<FPSPlayer> FPSPlayerComponent;
    engine::Ref<InputControl> InputComponent;
    engine::Ref<WeaponPivot> WeaponPivotComponent;
    engine::Ref<CameraControl> CameraControlComponent;
    engine::Ref<engine::AudioSource> aSource;  ///< added to playerObj at start, 2D

    engine::Vec3 nextPos, newPos, dampVel, tempGunPos;
    float zPosRecNext = 0, zPosRec = 0, recZDamp = 0;  ///< kick-back along z
    float defaultFov = 75, sprintFov = 85;             ///< degrees
    float weaponCamFovDiff = 20;                       ///< degrees below the main camera's
    float nextFov = 75, newFov = 75;
    float FovSmoothSpeed = 0.15f;  ///< s
    float dampFOV = 0;
    bool dzAiming = false;  ///< aim at the hip position (the pivot's dead-zone zooming)
    std::shared_ptr<const engine::AudioClip> sightsUpSnd, sightsDownSnd;
    bool zoomSfxState = true;  ///< the sights count as lowered: the raise sound is due
    bool reloading = false;
    float walkBobSpeed = 1, sprintBobSpeed = 1, crouchBobSpeed = 1, proneBobSpeed = 1,
          zoomBobSpeed = 1, zoomBobSpeedCrouch = 1;
    float swimBobSpeedFactor = 0.6f, swimBobSpeedAmt = 1;
    float moveInputSpeed = 0, moveInputAmt = 0;
    engine::Vec3 weapPositionBobAmt, weapAngleBobAmt;
    float strafeSideAmt = 0;
    float horizontalGunPosAmt = -0.02f, sprintXPositionAmt = 0;
    float gunup = 0.015f;                                     ///< extra raise of the run pose
    float yDampSpeed = 0, yDampSpeedAmt = 0, zDampSpeed = 0;  ///< s
    float bobMove = 0, sideMove = 0, switchMove = 0, climbMove = 0, jumpmove = 0;
    float jumpAmt = 0;
    float idleX = 0, idleY = 0;
    float side = 0, raise = 0;  ///< written by GunSway
    float pivotAmt = 0, dampVel2 = 0;
    float rotateAmtNeutral = 0;  ///< degrees the parent pitches this frame

    static void reflect(engine::Reflector<Ironsights>& r);

    void start() override;
    void update() override;

    void PlayWalkingAnim() { setBob(true, false, false); }
    void PlaySprintingAnim() { setBob(false, true, false); }
    void PlayIdleAnim() { setBob(false, false, true); }

private:
    void setBob(bool walking, bool sprinting, bool idle);
    void refreshWeapon();
    void smoothPosition(float dt);
    void fieldOfView(float dt);
    void kickBack(const WeaponBehavior& w);
    void applyPosition(float smoothDt);
    void pitchParent(float smoothDt);
    void jumpOffset(bool aiming);
    void moveInput(float dt);

    // Ironsights_pose.cpp
    void stancePose(const WeaponBehavior& w, float dt);
    bool aimPoseAllowed(const WeaponBehavior& w) const;
    void aimPose(const WeaponBehavior& w, float dt, float smoothDt);
    void hipPose(const WeaponBehavior& w, float dt, float smoothDt);
    engine::Vec3 hipPosition(const WeaponBehavior& w) const;
    void bob(const engine::Vec3& position, const engine::Vec3& angles, float smoothDt);
    void bobSpeedTowards(float from, float target, float smoothDt);
    void playSights(const std::shared_ptr<const engine::AudioClip>& clip);
    bool low() const;
};

}  // namespace game
