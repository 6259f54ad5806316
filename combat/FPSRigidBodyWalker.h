// The player soldier's movement as a rigid body with a capsule: walking and running (with
// the HUD's run mode), crouch and prone with headroom tests, jumping, landing, falling
// damage, stair stepping, leaning and the ground's surface for footsteps. Stance and jump
// input run every frame; ground probes, speeds and the velocity change every physics step.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class Animator;
class CapsuleCollider;
class Collider;
class PhysicsWorld;
class Rigidbody;
}  // namespace engine

namespace game {

class CameraControl;
class FPSPlayer;
class Footsteps;
class InputControl;
class PlayerCharacter;
class SmoothMouseLook;
class WeaponPivot;

class FPSRigidBodyWalker : public engine::Behaviour<FPSRigidBodyWalker> {
public:
    static constexpr const char* kRunAfterFireFuncName = "RunAfterFireFunc";
    static constexpr float kDefaultHalfHeight = 1;     ///< m, before the capsule is found
    static constexpr float kHeightModBase = 2.24f;     ///< m, the capsule height modifiers are from
    static constexpr float kMovingInput = 0.15f;       ///< input magnitude that counts as moving
    static constexpr float kMovingFriction = 0.01f;    ///< while moving (minimum combine)
    static constexpr float kStillFriction = 1;         ///< while still (maximum combine)
    static constexpr float kLandingDelay = 0.1f;       ///< s after a jump before it can land
    static constexpr float kLandingRearm = 0.2f;       ///< s after take-off
    static constexpr float kLandingFxFall = 2;         ///< m of fall that plays landing effects
    static constexpr float kAirControlTime = 0.45f;    ///< s of control after leaving ground
    static constexpr float kProneLookLimit = 25;       ///< degrees of pitch that stop crawling
    static constexpr float kSprintStrafeInput = 0.4f;  ///< strafe input that counts while running
    static constexpr float kDiagonalInput = 0.5f;      ///< both inputs above: diagonal
    static constexpr float kSprintAccel = 12;          ///< m/s² towards sprintSpeed
    static constexpr float kWalkAccel = 16;            ///< m/s² towards the walking speed
    static constexpr float kSpeedDeadBand = 0.1f;      ///< m/s
    static constexpr float kFactorRate = 1;            ///< speed factors' change per s
    static constexpr float kRunResumeDelay = 2;        ///< s after firing with Fire held
    static constexpr float kStanceStartDelay = 0.5f;   ///< s into the scene before stances
    static constexpr float kCamHeightRate = 3;         ///< m/s of the camera height change
    static constexpr float kCapsuleRate = 3;           ///< m/s of the capsule height change
    static constexpr float kHeadroomLift = 0.05f;      ///< m between the test and the ground
    static constexpr float kStandHeadroom = 0.75f;     ///< m above the crouched head
    static constexpr float kCrouchRisenShare = 0.95f;  ///< of the standing camera height
    static constexpr float kProneRisenShare = 0.5f;    ///< of the crouching camera height
    static constexpr float kStepFaceAngle = 85;        ///< degrees: a face this steep is a step
    static constexpr float kStepProbeLift = 0.05f;     ///< m above the feet
    static constexpr float kStepInset = 0.05f;         ///< m into the step for its top
    static constexpr float kMinStep = 0.02f;           ///< m; lower rises are ignored
    static constexpr float kCrouchStepHold = 0.4f;     ///< s the step timer is held back
    static constexpr float kStepCameraTime = 0.3f;     ///< s of step smoothing for the camera
    static constexpr float kStepClearShare = 0.9f;     ///< of the radius, free above a step
    static constexpr float kLeanSmoothTime = 0.1f;     ///< s
    static constexpr float kLeanColliderOn = 0.1f;     ///< m of lean
    static constexpr float kClimbVerticalShare = 0.75f;  ///< of climbSpeed on the buttons

    // Speeds (m/s).
    float walkSpeed = 4, sprintSpeed = 9, swimSpeed = 4, jumpSpeed = 4, climbSpeed = 4;
    float moveSpeedMult = 1;
    float InputLerpSpeed = 12, InputXLerpSpeed = 12, InputYLerpSpeed = 12;
    float inputX = 0, inputY = 0, inputXSmoothed = 0, inputYSmoothed = 0;
    float limitStrafeSpeed = 1, diagonalStrafeAmt = 0.7071f;
    float backwardSpeedPercentage = 0.6f, crouchSpeedPercentage = 0.55f,
          proneSpeedPercentage = 0.45f, strafeSpeedPercentage = 0.8f, zoomSpeedPercentage = 0.6f;
    float speedAmtY = 1, speedAmtX = 1, crouchSpeedAmt = 1, proneSpeedAmt = 1, zoomSpeedAmt = 1;
    bool zoomSpeed = false;
    float speed = 0;

    // Running.
    bool allowSprinting = true;
    int sprintMode = 2;  ///< 0 hold, 1 toggle, 2 toggle on a tap and hold otherwise
    float sprintDelay = 0.4f;
    bool limitedSprint = true, sprintRegenWait = true;
    float sprintRegenTime = 3, staminaForSprint = 5, staminaForSprintAmt = 5;  ///< s
    bool staminaDepleted = false, catchBreathSound = true, breathFxState = false;
    bool forwardSprintOnly = true, sprintReload = false, jumpCancelsSprint = false;
    bool sprintActive = false, canRun = false, cancelSprint = false;
    float sprintStart = -2, sprintEnd = 0;
    bool sprintStartState = true, sprintEndState = false;
    float sprintStopTime = 0;
    bool sprintStopState = true;
    bool RunAfterFire = false;

    // Stances.
    bool allowProne = true, allowJumping = true, allowCrouch = true, allowLeaning = true;
    bool crouched = false, crouchRisen = true, crouchState = false;
    float lastCrouchTime = -16, crouchDelay = 0.57f;
    bool prone = false, proneRisen = true, proneState = false, proneMove = false;
    float lastProneTime = -16, proneDelay = 0.8f;
    float standingCamHeight = 0.89f, crouchingCamHeight = 0.45f, proneCamHeight = -0.2f;
    float midPos = 0.9f, eyeHeight = -0.4f;  ///< m, camera height above the player's centre
    float standingCapsuleheight = 2, crouchingCapsuleHeight = 1.25f, proneCapsuleHeight = 0.9f;
    float capsuleCastHeight = 0.75f, capsuleCastDist = 0.4f, rayCastHeight = 2.6f;
    float capsuleCheckRadius = 0.5f, playerHeightMod = 0;
    uint32_t clipMask = ~((1u << 11) | (1u << 2) | (1u << 20));  ///< ground and headroom

    int maxVelocityChange = 5;  ///< m/s per step, horizontal
    int slopeLimit = 40;        ///< degrees
    float maxStepHeight = 0.8f, stepHeight = 0.17f, stepDelay = 0.1f, lastStepTime = -64;
    float stepDist = 0.8f;

    float verticalSpeedLimit = 9, verticalSpeedAmt = 4, antiBunnyHopFactor = 0.35f;

    // Jump, landing and falls.
    bool grounded = false, jumping = false;
    float jumpTimer = -16;
    bool jumpBtn = true, jumpfxstate = true, jumpingAnims = true;
    float landStartTime = -16;
    bool landState = false;
    std::shared_ptr<const engine::AudioClip> landfx;
    float airTime = 0;
    bool airTimeState = false;
    bool falling = false;
    float fallStartLevel = 0, fallingDistance = 0;
    float fallDamageThreshold = 5.5f;  ///< m
    float fallDamageMultiplier = 2;    ///< hit points per m
    bool tooSteep = false;

    // Leaning.
    float leanDistance = 0.75f, leanAmt = 0, leanPos = 0, leanVel = 0;
    engine::Ref<engine::GameObject> leanObj;
    engine::Ref<engine::Collider> leanCol;

    // Weapon lowering, water, ladders, platforms (framework features; no scene sets them).
    bool hideWeapon = false, hideState = false, lowerGunForClimb = true, lowerGunForSwim = true,
         lowerGunForHold = true, holdingObject = false;
    bool inWater = false, holdingBreath = false, belowWater = false, swimming = false,
         canWaterJump = true, drowning = false;
    float holdBreathDuration = 15, drownDamage = 7;
    bool climbing = false, noClimbingSfx = false;
    bool lowerMoveFriction = true, frictionState = false;
    bool playerParented = false, parentState = false;
    bool moving = false;

    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::CapsuleCollider> capsule;
    engine::Ref<FPSPlayer> FPSPlayerComponent;
    engine::Ref<InputControl> InputComponent;
    engine::Ref<SmoothMouseLook> MouseLookComponent;
    engine::Ref<CameraControl> CameraControlComponent;
    engine::Ref<Footsteps> FootstepsComponent;
    engine::Ref<engine::GameObject> mainCamObj;
    engine::Ref<engine::Animator> cameraAnimator;
    engine::Ref<engine::GameObject> PlayerCharacterObj;  ///< the visible body, set by the body
    engine::Ref<PlayerCharacter> PlayerCharacterComponent;

    static void reflect(engine::Reflector<FPSRigidBodyWalker>& r);

    void onEnable() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;

    /// Falling damage: FPSPlayer::ApplyDamage(fallDistance x fallDamageMultiplier) when the
    /// multiplier is above 0.
    void CalculateFallingDamage(float fallDistance);
    void RunAfterFireFunc() { RunAfterFire = true; }

    /// Half the capsule's current height, m.
    float capsuleHalfHeight() const;
    /// A capsule of capsuleCheckRadius from the feet up to `height` above them is free.
    bool hasHeadroom(float height) const;
    /// Stands up, ends jumps and runs (the rig's camera mover cancels the player's actions).
    void cancelActions();
    /// The rig was placed at `position`: no fall is counted from where it was.
    void placed(const engine::Vec3& position);
    /// Zeroes the movement input and cancels the run (death, restart).
    void stopInput();

private:
    engine::PhysicsWorld* world() const;
    float now() const;
    void stances();
    void standUpIfRoom(float targetHeight);
    void landingAndJump();
    void probeGround();
    void readInput();
    void airAndFalls();
    void stairs(const engine::Vec3& wishDir);
    void runRules();
    void speeds();
    void stanceHeights();
    void leaning();
    void move();
    void applyFriction(bool movingNow);
    void cancelRun();
    void playLanding();
    float targetCapsuleHeight() const;
    float targetCamHeight() const;
    bool alive() const;

    bool wasGrounded_ = false;
    bool frictionMoving_ = false;
    bool frictionSet_ = false;
    float groundRestY_ = 0;  ///< body height that rests on the ground under the probe
    std::string groundTag_;
    float groundTolerance_ = 0.26f;
    bool sprintPressed_ = false;  ///< last step: run mode and forward movement
    // Derived from the designer's values at start, which keep what the designer set: a clone
    // of a started walker derives them again from the same values.
    float jumpSpeed_ = 4;  ///< jumpSpeed scaled to the standing capsule
    float backwardShare_ = 0.6f, crouchShare_ = 0.55f, proneShare_ = 0.45f, strafeShare_ = 0.8f,
          zoomShare_ = 0.6f;    ///< the speed percentages within 0..1
    float sprintDelay_ = 0.4f;  ///< s, from sprintMode
};

}  // namespace game
