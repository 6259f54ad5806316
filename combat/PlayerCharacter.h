// The player's visible body under the capsule: an animated humanoid placed by stance, a
// first-person copy of it without head and upper arms (what the player sees looking down),
// third-person weapon models on the hands and chest, the animator parameters and layer
// weights derived from the rig's movement, look and weapon state, and the spine, chest and
// head bent toward the aim after animation. In first person the full body only casts
// shadows. Placement: PlayerCharacter_placement.cpp; pose and parameters:
// PlayerCharacter_pose.cpp.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Animator;
class AnimatorController;
class Material;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace game {

class CameraControl;
class FPSPlayer;
class FPSRigidBodyWalker;
class GunSway;
class InputControl;
class PlayerWeapons;
class SmoothMouseLook;
class ThirdPersonWeapons;
class WeaponBehavior;

class PlayerCharacter : public engine::Behaviour<PlayerCharacter> {
public:
    static constexpr float kLongPast = -16;    ///< s, a time stamp that marks an event long past
    static constexpr float kStartPast = -32;   ///< s, the time stamps at start
    static constexpr float kShrunk = 0.0001f;  ///< scale of the copy's head and upper arms
    static constexpr const char* kAvatarError =
        "<color=red>Player model avatar error:</color> Please check your player character setup "
        "and animator avatar reference.";

    // Arms states ("ArmsState").
    static constexpr int kArmsLowered = 0, kArmsRaised = 1, kArmsFired = 2, kArmsReloading = 3,
                         kArmsSwitching = 4, kArmsBlocking = 5;
    // moveState ("MoveState").
    static constexpr int kStanding = 0, kSprinting = 1, kCrouched = 2, kInAir = 3, kSwimming = 4,
                         kSwimAiming = 5, kProne = 6, kDead = 7;
    // proneTransition ("ProneTransition").
    static constexpr int kNoTransition = 0, kGoingProne = 1, kRisingToStand = 2,
                         kRisingToCrouch = 3;
    // Weapon animation types (WeaponBehavior::tpWeaponAnimType).
    static constexpr int kUnarmed = 0, kSwungR = 1, kSwungL = 2, kPistol = 3, kLongGun = 5,
                         kBow = 6;

    // References found at start.
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::GameObject> headBone, chestBone, spineBone;
    engine::Ref<engine::GameObject> playerObj, weaponObj;
    engine::Ref<InputControl> InputComponent;
    engine::Ref<FPSRigidBodyWalker> walkerComponent;
    engine::Ref<FPSPlayer> FPSPlayerComponent;
    engine::Ref<SmoothMouseLook> SmoothMouseLookComponent;
    engine::Ref<CameraControl> CameraControlComponent;
    engine::Ref<GunSway> GunSwayComponent;
    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
    engine::Ref<WeaponBehavior> WeaponBehaviorComponent;
    std::vector<engine::Ref<engine::MeshRenderer>> AllMeshRenderers;  ///< under the body
    engine::Ref<engine::GameObject> fpBodyObj;
    engine::Ref<engine::Animator> fpBodyAnim;
    std::vector<engine::Ref<engine::MeshRenderer>> fpBodyMeshes;  ///< the copy's renderers
    engine::Ref<engine::GameObject> mainCamObj;
    engine::Ref<ThirdPersonWeapons> weaponModels;

    // Designer settings.
    bool displayVisibleBody = true;
    std::shared_ptr<const engine::AnimatorController> fpBodyController;  ///< null: the body's
    std::shared_ptr<engine::Material> alternateBodyMaterial;
    int materialToReplace = 0;  ///< index among the copy's renderers
    engine::Vec3 weaponModelParentAngles{355.03f, 276.66f, 269.42f};
    float tpMeshScale = 0.95f;
    float modelStandScale = 1.4f, modelCrouchScale = 1.1f;
    float modelUp = 1.8f, modelUpFP = -0.15f, modelUpCrouch = 1.1f, modelUpCrouchUnarmed = 0.05f,
          modelUpRun = 1.1f;  ///< m the body sits below the player's position
    float modelForward = -0.35f, modelForwardSprint = -0.35f, modelForwardCrouch = -0.3f,
          modelForwardDown = -4.5f;  ///< m along the player's forward axis
    float sprintStrafeRight = 0;
    float modelPitch = -7, modelPitchCrouch = -7, modelPitchRun = -20;  ///< degrees
    float forwardYawAng = 0, idleYawAng = 0, idleYawAngUnarmed = 0;
    float yawAngUnarmedCrouchStrafe = -25;
    float slerpSpeed = 14, boneSpeed = 4, inputSmoothingSpeed = 4;
    float fireUpTime = 2, fireShotTime = 0.4f;  ///< s
    float proneTransitionLength = 0.7f;         ///< s
    engine::Vec3 mLookAng, mLookAng2, mLookAngProne, mLookAngProne2, mLookAngBow, mLookAngBow2;
    float aimOffset = 0, swimFireAng = 0;
    bool fpTorsoAlwaysAims = false;
    float headRotation = 0.7f, headRotationCrouch = 0.4f;
    float reloadDurationRifle = 2.25f, reloadDurationPistol = 1, reloadDurationShotgun = 1;  ///< s
    float switchDuration = 0.3f;                                                             ///< s
    float offhandMeleeTime = 0.14f;  ///< of fireUpTime
    float arrowVisibleDelay = 0.4f;  ///< s

    // Working state.
    float modelScaleAmt = 1.1f, modelUpAmt = 0, modelForwardAmt = 0, modelRightAmt = 0,
          modelPitchAmt = 0, rotAngleAmt = 0, idleYawAngAmt = 0;
    float bodyAng = 0, bodyAngAmt = 0, swimFireAngAmt = 0, slerpSpeedAmt = 14;
    engine::Vec3 tempBodyPosition, tempSmoothedPos, dampvel, tempBodyAngles;
    float modelPosSmoothSpeed = 0;
    engine::Vec2 moveInputs, moveSmoothed;
    float forwardSpeedAmt = 0;
    float facingAngleDelta = 0, turnTimer = 0;
    float boneAng1 = 0, boneAng1Amt = 0, boneSpeedAmt = 4, aimOffsetAmt = 0;
    float idleTime = kStartPast, moveTime = kStartPast, fireTime = kStartPast,
          reloadStartTime = kStartPast;
    float sprintTime = kStartPast, proneMoveTime = kStartPast, proneStanceTime = kStartPast,
          weapDownTime = kStartPast;
    float fireDelay = 1, reloadDurationAmt = 2.25f;
    bool proneState = false, reloadStartTimeState = false, meleeMove = false, offhandState = false,
         rotateHead = false, tpModeState = false, deadState = false;
    int proneTransition = kNoTransition, moveDir = 0, moveState = kStanding, lastWeapon = -1;
    int armsState = kArmsLowered;
    float torsoLayerWeight = 0, torsoLayerWeight2 = 0;
    engine::Vec3 chestAngles, spineAngles, chestAnglesAmt, spineAnglesAmt;
    float angOffset = 0;
    float swimBlend = 0, swimBlendAmt = 0;
    float verticalPos = 0;

    static void reflect(engine::Reflector<PlayerCharacter>& r);

    void start() override;
    void update() override;
    void lateUpdate() override;

    /// Shows the third-person models of the weapon in the hands and hides the others; sets
    /// "WeaponType" on both animators. Nothing when that weapon is already shown.
    void SelectCurrentWeapon();

private:
    /// The rig's state, read once at the top of each update.
    struct Frame {
        float now = 0, dt = 0, sdt = 0;  ///< game time, frame time, smoothed frame time
        FPSRigidBodyWalker* walker = nullptr;
        FPSPlayer* player = nullptr;
        PlayerWeapons* inventory = nullptr;
        WeaponBehavior* weapon = nullptr;
        SmoothMouseLook* look = nullptr;
        CameraControl* camera = nullptr;
        InputControl* input = nullptr;
        engine::Transform* playerT = nullptr;
        float x = 0, y = 0, dz = 0;  ///< the walker's input and the stick's dead zone
        bool moving = false, grounded = true, crouched = false, prone = false, swimming = false,
             sprinting = false, aiming = false, dead = false, thirdPerson = false;
        int type = kUnarmed, number = -1;  ///< the weapon's animation type and slot
        bool unarmed = true, drawn = false, melee = false, offhand = false, shooting = false;
        float playerYaw = 0, camYaw = 0;
    };

    bool findRig();
    void findBones(engine::Animator& a, bool copy);
    void makeFirstPersonCopy();
    void linkWeapons();

    // PlayerCharacter_placement.cpp
    void place(const Frame& f);
    void placeThirdPerson(const Frame& f);
    void placeFirstPerson(const Frame& f);
    void switchRenderers(const Frame& f);

    // PlayerCharacter_pose.cpp
    bool readFrame(Frame& f);
    void movement(Frame& f);
    void turning(const Frame& f);
    void direction(Frame& f);
    void proneAndState(Frame& f);
    void bodyYaw(const Frame& f);
    void torsoTwist(const Frame& f);
    void weaponPose(Frame& f);
    void deadPose(const Frame& f);
    void reloadPose(const Frame& f);
    void raisedPose(Frame& f);
    void loweredPose(const Frame& f);
    void applyPose(const Frame& f);
    void setBoth(std::string_view name, int value);
    void setBoth(std::string_view name, float value);
    void setBoth(std::string_view name, float value, float damp, float dt);

    bool bodyShownWas_ = true;   ///< displayVisibleBody when the renderers were set up
    bool reloadingWas_ = false;  ///< the sights' reloading flag of the last frame
    bool proneWas_ = false;      ///< prone in the last grounded frame
    bool started_ = false;
};

}  // namespace game
