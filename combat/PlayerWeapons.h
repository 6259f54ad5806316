// The player's weapon inventory on the rig's weapon root: the ordered weapon slots, the
// mission's first weapon, the switch between slots, cycling and direct selection, drops (at
// death too), the grenade display, the off-hand throw and the HUD grenade button, and the
// shooter's side of the action camera. Start-up, the frame and the switch: PlayerWeapons.cpp;
// drops and grenades: PlayerWeapons_grenade.cpp; the action camera and the mission table:
// PlayerWeapons_actioncam.cpp.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/core/math/Vec.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class Animator;
class AudioSource;
class Camera;
class CanvasGroup;
}  // namespace engine

namespace game {

class CameraControl;
class FPSPlayer;
class FPSRigidBodyWalker;
class InputControl;
class Ironsights;
class NewFPSCameraRot;
class WeaponBehavior;

class PlayerWeapons : public engine::Behaviour<PlayerWeapons> {
public:
    static constexpr float kSwitchTime = 0.87f;        ///< s a switch counts as under way
    static constexpr float kSprintSwitchTime = 0.44f;  ///< s a sprint animation change lasts
    static constexpr float kSwitchWait = 0.2f;         ///< s between lowering and raising
    static constexpr float kLevelSettle = 2;           ///< s into the level without the wait
    static constexpr float kSoundSettle = 1;           ///< s into the level without a sound
    static constexpr float kSwitchMove = -0.4f, kSwitchMoveVertical = -1.2f;
    static constexpr float kRaiseFrom = 0.3f;        ///< units below its height a weapon comes in
    static constexpr float kGrenadeDisplay = 2;      ///< s a selected grenade is shown
    static constexpr float kGrenadeDisplayBack = 1;  ///< s until the weapon comes back
    static constexpr float kEndOffhandLead = 0.5f;   ///< s taken off the switch clock after a throw
    // The HUD grenade button: 1 s to the throw, 0.8 s to the weapon, 1 s to the button.
    static constexpr float kThrowDelay = 1, kChangeBackDelay = 0.8f, kButtonBackDelay = 1;
    static constexpr float kDeactiveModelDelay = 1;  ///< s: the action-camera model hides
    // Drop impulses: walking forward, standing, walking back; at death forward or not.
    static constexpr float kDropForward = 8, kDropStand = 4, kDropBack = 2;
    static constexpr float kDeadDropForward = 4, kDeadDropOther = 2;
    static constexpr float kDropSpin = 7;        ///< torque impulse about up and right
    static constexpr float kDropOffset = 0.25f;  ///< units ahead of and below the eye
    // Action camera: the time scale before the bullet's curve ends, after it, near the
    // target, and the fixed step per unit of time scale.
    static constexpr float kSlowBase = 0.015f, kSlowCurve = 0.07f, kSlowFree = 0.4f,
                           kSlowNear = 0.05f;
    static constexpr float kSlowFixedStep = 0.02f;
    static constexpr float kBulletDepth = 0.9f;  ///< units before the camera the bullet starts
    static constexpr int kActionCamSlots = 11;   ///< action-camera list entries the table uses

    /// The mission's first weapon and action-camera setup (the "LevelSelected" table).
    enum class Pose { None, Rifle, Pistol, DualPistol };
    struct MissionSetup {
        int mission = 0;
        int firstWeapon = 0;
        Pose pose = Pose::None;
        int actionSlot = -1;  ///< entry k of the action-camera lists; -1: none
        bool logAnim = false;
    };
    static const std::span<const MissionSetup> kMissions;
    /// The row of `mission`, or null for a mission that keeps the designer's setup.
    static const MissionSetup* missionSetup(int mission);

    static engine::ClassWide<engine::Ref<PlayerWeapons>> Instance;
    static engine::ClassWide<bool> isSlowMoTrue;  ///< the action camera's slow motion runs

    // Slots and counts.
    /// Weapon objects in slot order; an entry may be empty. Slot 0 is the hand grenade.
    std::vector<engine::Ref<engine::GameObject>> weaponOrder;
    std::vector<engine::Ref<WeaponBehavior>> weaponBehaviors;
    std::vector<engine::Ref<engine::GameObject>> grenadeOrder;  ///< off-hand grenades
    int firstWeapon = 1;
    int maxWeapons = 10;
    int backupWeapon = 1;  ///< neither dropped nor counted
    int grenadeWeapon = 0;
    int totalWeapons = 0;
    int currentWeapon = 0;
    int currentGrenade = 0;
    int PreviousWeaponIndex = 0;
    int prevWepToGrenIndex = 0;

    // Switching state (s, game clock).
    float switchTime = -16;
    bool switching = false;
    float sprintSwitchTime = -16;  ///< written by the weapon's sprint animation
    bool sprintSwitching = false;
    bool displayingGrenade = false;
    float grenDisplayTime = -16;
    bool offhandThrowActive = false, pullGrenadeState = false, grenadeThrownState = false;
    bool dropWeapon = false, deadDropped = false;
    bool cameraToggleState = false;  ///< raised by the rig's camera mover, handled once
    bool GernadeIsThrowing = false, RunningDefault = false;
    bool holdingObject = false;

    // Audio.
    std::shared_ptr<const engine::AudioClip> changesnd;
    engine::Ref<engine::AudioSource> aSource;  ///< on the player object, plays changesnd
    std::vector<engine::Ref<engine::AudioSource>> aSources;
    bool audioPaused = false;

    // References found at start.
    engine::Ref<engine::GameObject> mainCamObj, playerObj, cameraObj;
    engine::Ref<CameraControl> CameraControlComponent;
    engine::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    engine::Ref<InputControl> InputComponent;
    engine::Ref<FPSPlayer> FPSPlayerComponent;
    engine::Ref<Ironsights> IronsightsComponent;
    engine::Ref<WeaponBehavior> CurrentWeaponBehaviorComponent, GrenadeWeaponBehaviorComponent;
    engine::Ref<engine::Animator> CameraAnimatorComponent, WeaponObjAnimatorComponent,
        CurWeaponObjAnimatorComponent;
    /// s an ejected shell follows the weapon: normally, while dead-zone aiming, in bullet time
    float shellParentTime = 0.5f, shellDzParentTime = 0.1f, shellBtParentTime = 0.2f;
    engine::Color waterMuzzleFlashColor{0.5f, 0.7f, 0.8f, 1};  ///< the flash under water
    engine::Ref<engine::GameObject> sunLightObj;    ///< designer; else the first directional light
    engine::Color shadeColor{0.5f, 0.5f, 0.5f, 1};  ///< the weapon's colour under cover

    // The action camera.
    engine::Ref<engine::Camera> NormalCamera;
    uint32_t ForActionCamCheckingRaycast = ~0u;
    engine::Ref<engine::GameObject> Model_ActionCam, Muzzle_ActionCam, MuzzlePoint_ActionCam;
    engine::Ref<engine::GameObject> bulletslow;  ///< the slow bullet's template
    float MuzzleTime = 0.5f;                     ///< s the action camera's flash lives
    engine::Ref<engine::GameObject> muzzle;
    engine::Ref<InputControl> inputControl;
    engine::Ref<NewFPSCameraRot> cameraRotation;
    engine::Ref<engine::CanvasGroup> gameplayGUI;
    engine::Ref<WeaponBehavior> weaponBehaviour;  ///< re-enabled when the action camera ends
    bool FireProjectile = false;  ///< the next accepted shot becomes the action camera
    bool ActionSlowMotion = false, isSlowMo = false, CurvyPathEnd = false, CloseToHitTarget = false;
    float TempFixedDeltaTime = 0.02f;
    engine::Ref<engine::GameObject> GernadeButton;  ///< its button gates the grenade button

    static void reflect(engine::Reflector<PlayerWeapons>& r);

    void awake() override { Instance = this; }
    void start() override;
    void update() override;
    void lateUpdate() override;

    /// Switches to slot `index` unless the switch is refused (an unheld or non-cycling
    /// target, a lowered weapon, a grenade pull); an empty or unknown slot is logged.
    engine::Routine SelectWeapon(int index, bool isOffhandThrow = false,
                                 bool endOffhandThrow = false);
    void UpdateTotalWeapons();
    /// Throws the weapon of `slot` out of the hands (nothing for a weapon not held).
    void DropWeapon(int slot);
    /// The behaviour of slot `index`, or null for an empty or unknown slot.
    WeaponBehavior* behaviourAt(int index) const;

    // The HUD grenade button and its chain of delayed calls (2.8 s from the press).
    void GernadeThrow();
    void ThrowGernade();
    void WeaponChangeAfterGernadeThrow();
    void ActiveGernadeButton();
    void DeactiveGrenadeButtonObj() {}
    engine::Routine DisplayGrenadeSwitch();
    void GiveAllWeaponsAndAmmo();

    // The action camera.
    bool CheckingToEnableActionCamOrNot() const;
    void SlowMooBulletActive();
    void ActiveSlowMotion();
    void DeactiveModel();

private:
    void findReferences();
    void applyMission();
    void slowMotion();
    void cameraActionReset();
    void inventoryInput();
    void grenadeSelect();
    void cycleInput();
    void pauseAudio();
    int previousSlot() const;
    int nextSlot() const;
    bool selectable(int slot, bool skipBackup = false) const;
    bool grenadeReady(int entry) const;
    WeaponBehavior* grenadeAt(int entry) const;
    void startSwitch(int slot, bool isOffhandThrow = false, bool endOffhandThrow = false);
    void grenadeButton(bool interactable);
    float sinceLoad() const;
    void trigger(engine::Animator* a, std::string_view name) const;
    std::optional<engine::RaycastHit> centreRay() const;

    bool warnedNoGrenades_ = false;
};

}  // namespace game
