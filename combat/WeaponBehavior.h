// One of the player's weapons (on each weapon object of the inventory; only the current one is
// active). Designers set its fields per weapon; a few object names (CombatNames.h) switch on
// behaviour of their own. Start-up, switch-in and the per-frame core: WeaponBehavior.cpp;
// triggers, the fire clock and shot resolution: WeaponBehavior_fire.cpp; ammunition and
// reload: WeaponBehavior_reload.cpp; flash, smoke, tracers, shells, shading and flashlight:
// WeaponBehavior_effects.cpp.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Quat.h"
#include "engine/core/math/Ray.h"
#include "engine/core/math/Vec.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class Animator;
class AudioSource;
class CapsuleCollider;
class Light;
class Material;
class ParticleSystem;
class Renderable;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class AmmoText;
class CamAndWeapAnims;
class CameraControl;
class FPSPlayer;
class FPSRigidBodyWalker;
class InputControl;
class Ironsights;
class PlayerCharacter;
class PlayerWeapons;
class SmoothMouseLook;
class WeaponEffects;
class WeaponPivot;

class WeaponBehavior : public engine::Behaviour<WeaponBehavior> {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    // Fixed rules of the weapon (s unless said otherwise).
    static constexpr float kLevelSettle = 2;          ///< no ready delay or reload before this
    static constexpr float kShootingHold = 0.2f;      ///< `shooting` stays up after a shot
    static constexpr float kBurstReset = 0.2f;        ///< past fireRate: bulletsJustFired resets
    static constexpr float kAnimReady = 0.65f;        ///< base-state share before mode or click
    static constexpr float kThirdPersonReady = 0.2f;  ///< readyTime factor in third person
    static constexpr float kSprintRecovery = 0.4f, kPistolSprintRecovery = 0.2f;
    static constexpr float kAudioClockLimit = 0.3f;  ///< fireRate at or above: the game clock
    static constexpr float kOldTimeInterval = 2;     ///< audio-clock sampling, fire button up
    static constexpr float kEarlyShot = 0.8f;        ///< share of fireRate a shot may come early
    static constexpr float kGunAngleSmooth = 0.14f, kRollSmooth = 0.1f;
    static constexpr float kStrafeRollRate = 7;      ///< strafeSmoothed per s
    static constexpr float kZoomMeshReturn = 0.05f;  ///< units per s back to the rest position
    static constexpr float kShadeRate = 5;           ///< shading colour change per s
    static constexpr float kLookAhead = 20;          ///< units: the weapon's look point
    static constexpr float kFleshBack = 0.2f;        ///< units a flesh hit moves to the camera
    static constexpr int kMaxFleshHits = 3;          ///< per shot
    static constexpr float kHmg2SpinDown = 0.3f;
    static constexpr float kRocketReturn = 0.85f;
    static constexpr float kSprintMeleeWait = 0.15f;
    static constexpr float kMeleeRadius = 0.3f;  ///< of the player capsule's radius
    static constexpr float kMuzzleLight = 8;     ///< intensity at a shot
    static constexpr float kBarrelSmokeWait = 0.45f;
    static constexpr int kAudioSources = 3;     ///< the weapon holder carries at least these
    static constexpr int kActionCamChance = 9;  ///< one shot in this many may turn into it
    static constexpr float kClimbLower = -0.4f, kClimbLowerMelee = -1.4f;
    static constexpr float kFallReady = 0.75f;  ///< units of fall that leave the sprint pose
    static constexpr float kClipLifetime = 10;  ///< s an ejected "M1Grand" clip stays

    // References found at start.
    engine::Ref<engine::GameObject> playerObj, weaponObj, mainCamTransform;
    engine::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
    engine::Ref<Ironsights> IronsightsComponent;
    engine::Ref<FPSPlayer> FPSPlayerComponent;
    engine::Ref<InputControl> InputComponent;
    engine::Ref<SmoothMouseLook> MouseLookComponent;
    engine::Ref<WeaponEffects> WeaponEffectsComponent;
    engine::Ref<CameraControl> CameraControlComponent;
    engine::Ref<WeaponPivot> WeaponPivotComponent;
    engine::Ref<CamAndWeapAnims> CamAndWeapAnimsComponent;
    engine::Ref<PlayerCharacter> PlayerCharacterComponent;
    engine::Ref<engine::Animator> AnimatorComponent;        ///< on the weapon object
    engine::Ref<engine::Animator> WeaponAnimatorComponent;  ///< on weaponMesh
    engine::Ref<engine::Animator> CameraAnimatorComponent;  ///< on the main camera
    engine::Ref<AmmoText> AmmoText1, AmmoText2;
    engine::Ref<engine::CapsuleCollider> capsule;
    std::vector<engine::Ref<engine::AudioSource>> aSources;
    engine::Ref<engine::AudioSource> firefx, otherfx, autoFireAsource1, autoFireAsource2;
    engine::Ref<engine::Renderable> FPmuzzleRenderer, muzzleRendererComponent;
    engine::Ref<engine::Light> muzzleLightComponent;
    engine::Ref<engine::ParticleSystem> muzzleSmokeComponent;
    std::vector<engine::Material*> materialList;  ///< owned by the weapon's own renderers
    engine::Ref<engine::GameObject> sunLightObj;

    // Designer references.
    engine::Ref<PlayerWeapons> playerWeapons;  ///< firing resolves shots only with it
    engine::Ref<engine::GameObject> weaponMesh, weaponDropObj;
    engine::Ref<engine::Animator> PlayerModelAnim, tpPistolAnim, tpShotgunAnim, tpBowAnim;
    engine::Ref<engine::GameObject> shotOrigin, muzzleFlash, muzzleLightObj;
    engine::Ref<engine::Renderable> TPmuzzleRenderer, ignoreMeshShading;
    engine::Ref<engine::GameObject> thirdPersonSmokePos;
    engine::Ref<engine::ParticleSystem> barrelSmokeParticles, muzzleSmokeParticles;
    engine::Ref<engine::GameObject> lightBaseObj;
    engine::Ref<engine::Renderable> lightConeMesh;
    engine::Ref<engine::Light> spot, point;
    engine::Ref<engine::GameObject> shellEjectPosition, shellEjectPositionZoom,
        shellEjectPositionTP;
    Clip fireSnd, meleeSnd, reloadSnd, reloadLastSnd, noammoSnd, readySnd, pullSnd, blockSound,
        fireSndM1GrandFinalRoundSound;
    std::vector<engine::Ref<engine::GameObject>> RevolverBullet;
    engine::Ref<engine::GameObject> HMG2Barrel, Rocket, ShootgunBullet, shellPos;
    engine::Ref<engine::GameObject> clip;  ///< template of the clip "M1Grand" throws out

    // Inventory flags.
    bool haveWeapon = false;
    bool cycleSelect = true;
    bool droppable = true;
    bool addsToTotalWeaps = true;
    bool dropWillDupe = false;
    int weaponNumber = 0;  ///< slot in the inventory order, set by the inventory at start
    bool NoSlowMoForThisWeapon = false;

    // Ammunition.
    int ammo = 150;            ///< reserve rounds
    int bulletsLeft = 0;       ///< rounds in the clip
    int bulletsPerClip = 30;   ///< clip size
    int bulletsToReload = 50;  ///< per reload step; = bulletsPerClip: whole-clip reload
    int maxAmmo = 999;         ///< reserve limit (pickups)
    int AmmoToRefil = 0;       ///< reserve an ammunition pickup sets
    int bulletsNeeded = 0, bulletsReloaded = 0;
    bool doReload = true;  ///< false: shots take from ammo directly
    bool nonReloadWeapon = false;
    bool unarmed = false;  ///< the empty-hands slot

    // Damage, range and shot shape.
    int damage = 10;
    float damageAmt = 0;
    int force = 200;
    float range = 100;  ///< units
    float rangeAmt = 0;
    float fireRate = 0.097f;      ///< s between shots [> 0]
    int projectileCount = 1;      ///< pellets per shot
    int hitCount = 0;             ///< "Flesh" hits of the current shot
    int projectilePoolIndex = 0;  ///< 0: raycasts; else the pool entry of the projectile
    float projSpawnForward = 0.5f;
    engine::Ref<engine::GameObject> projectile;
    engine::Ref<engine::Rigidbody> projBody;
    float projectileForce = 0;
    bool pullProjectileForce = false;
    float minimumProjForce = 1.5f;
    float projectileForceAmt = 0;
    float projRotUp = 0, projRotSide = 0;
    float fuseTime = 2;    ///< s, a thrown grenade's fuse at zero hold
    float shotSpread = 0;  ///< [>= 0]
    float shotSpreadAmt = 0;
    uint32_t bulletMask = ~((1u << 11) | (1u << 2) | (1u << 20));
    uint32_t liquidMask = 0;  ///< bulletMask without the water surface, at start
    engine::Vec3 direction, weaponLookDirection, lookDirection;
    engine::Ray weaponRay;

    // Fire on release, pull and hold.
    bool fireOnRelease = false, fireOnReleaseState = false, doReleaseFire = false;
    bool pullAnimState = false, releaseAnimState = false;
    bool doCamPullAnim1 = false, doCamPullAnim2 = false, doCamReleaseAnim1 = false,
         doCamReleaseAnim2 = false;
    float CamPullAnim1speed = 1, CamPullAnim2speed = 1, CamReleaseAnim1speed = 1,
          CamReleaseAnim2speed = 1;
    float pullTime = 0.5f, pullTimer = 0.5f, releaseTime = 0.5f, releaseTimer = 0.5f;
    float maxHoldTime = 3;
    float fireHoldTimer = 0, fireHoldMult = 0, pullBackAmt = 0;

    // Fire modes.
    bool fireModeSelectable = false, fireModeState = false, semiAuto = false, semiState = false;
    bool burstFire = false, burstAndAuto = false;
    int burstShots = 3;
    bool burstState = false;
    int burstShotsFired = 0;
    bool burstHold = false;

    // Timing and state (s, game clock).
    float shootStartTime = -16;
    float startTime = 0;
    float readyTime = 0.6f;
    float readyTimeAmt = 0;
    float offhandThrowReadyMod = 0.4f;
    bool isOffhandThrow = false;
    bool canShoot = true;
    bool shooting = false;
    bool sprintState = false;
    float recoveryTime = 0;
    float recoveryTimeAmt = 0.4f;
    bool sprintAnimState = false;
    bool hideAnimState = false;
    float horizontal = 0, vertical = 0;
    float reloadTime = 1.75f;  ///< [>= 0]
    float reloadStartTime = 0, reloadEndTime = 0;
    float reloadLastStartTime = -16;  ///< no last-round window is open when the level starts
    float reloadLastTime = 1.2f;
    bool lastReload = false;
    bool sprintReloadState = false, reloadState = false;
    bool cantFireState = false, waterFireState = false;
    bool silentShots = false, initialSilentShots = false;
    bool fireableUnderwater = true;
    bool disableFiring = false;
    int bulletsJustFired = 0;
    bool showAimingCrosshair = true, showZoomedCrosshair = false;
    bool thirdpersonState = false;

    // Melee.
    float meleeSwingDelay = 0;  ///< 0: not a melee weapon; else s from swing to hit
    float tpMeleeSwingDelay = 1;
    bool offhandMeleeAttack = false;
    float meleeAttackTime = 0.3f;
    float offhandMeleeDelay = 0.15f;
    float offhandMeleeRange = 1.5f;
    float offhandMeleeDamage = 100;
    bool allowDownwardMelee = true;
    bool meleeIfNoAmmo = false;
    float lastMeleeTime = -16;
    bool meleeBlendState = false, meleeActive = false, swingSide = false;

    // Recoil.
    bool useWeaponKick = true;
    float kickUp = 7, kickSide = 2, kickRoll = 15;
    float kickUpAmt = 0, kickSideAmt = 0, kickRollAmt = 20;
    engine::Quat kickRotation;
    bool useViewClimb = false;
    float viewClimbUp = 1, viewClimbSide = 1, viewClimbRight = 0.75f;
    bool useRecoilIncrease = false;
    int shotsBeforeRecoil = 4;
    float viewKickIncrease = 1.75f, aimDirRecoilIncrease = 2;
    float kickBackAmtUnzoom = -0.025f, kickBackAmtZoom = -0.0175f;
    float randZkick = 0;  ///< degrees of roll kick while shooting (the weapon root's)

    // Muzzle flash, light, smoke and tracers.
    float muzzleFlashReduction = 6.5f;  ///< flash alpha lost per s
    engine::Color muzzleFlashColor{1, 1, 1, 0};
    float muzzleLightDelay = 0.1f, muzzleLightReduction = 100;
    bool muzzActive = true, fireActive = false;
    bool useBarrelSmoke = true;
    int barrelSmokeShots = 0;
    float smokeForward = 0.15f;
    engine::Vec3 barrelSmokeOffset;
    bool emitBarrelSmoke = false;
    float barrelSmokeTime = 0, barrelSmokeDuration = 0.35f;
    bool barrelSmokeActive = false;
    bool useMuzzleSmoke = true;
    engine::Vec3 muzzleSmokeOffset;
    engine::Color muzzleSmokeColor = engine::Color::white();
    float muzzleSmokeAlpha = 0.25f;
    bool useTracers = true;
    engine::Vec3 tracerOffset;
    float tracerDist = 0, tracerSwimDist = 0, tracerDistTp = 0;
    engine::Vec3 tracerOrigin;

    // Shells.
    bool spawnShell = false;
    int shellRBPoolIndex = 0;
    engine::Ref<engine::GameObject> shell, shell2, shellEjectPos;
    engine::Vec3 shellEjectDirection;
    engine::Vec3 shellScale = engine::Vec3::one();
    float shellEjectDelay = 0, shellForce = 0.2f, shellUp = 0.75f, shellSide = 1,
          shellForward = 0.1f;
    float shellRotateUp = 0.25f, shellRotateSide = 0.25f;
    int shellDuration = 5;  ///< s

    // Audio and the fire clock.
    float fireVol = 0.9f, firePitch = 1;
    double nextFireTime = 0, schedulingTime = 0.1, lastFireTime = 0;
    double firingPauseMinimumTime = 0.05;
    double time = 0;  ///< the clock reading of the current fire attempt
    double oldTime = 0;
    float oldTimeChecked = 0;
    bool audioDisabled = false, curAutofireAsource = false;

    // Flashlight.
    bool useLight = false, lightOn = false, flipLightFacing = false, useZoomSwitch = false;
    bool lightOnState = false;
    float pointRange2Cam = 8, pointRange1Cam = 0.2f;

    // Weapon shading.
    bool shadeWeapon = false, manualShadingMode = false, shaded = false;
    engine::Vec3 litPos;
    float updateInterval = 0.25f, lastUpdate = -16;
    engine::Color shadeColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color smoothedColor = engine::Color::white();

    // Pose, sway and zoom values read by the sights, the pivot and the rig.
    int verticalDZUpper = 31, verticalDZLower = 12, horizontalDZ = 48;  ///< dead-zone window
    bool canZoom = true, zoomIsBlock = false, canJumpZoom = false, hitCancelsBlock = true;
    bool slomoBackstab = true;
    float blockDefenseAmt = 0.5f;  ///< share of damage a block absorbs, 0..1
    float blockCoverage = 0.45f;   ///< least cosine between facing and attacker
    bool onlyBlockMelee = false, shootFromBlock = false;
    float zoomFOV = 55, zoomFOVTp = 0, zoomFOVDz = 53;  ///< degrees
    float zoomSensitivity = 0.3f;
    bool fpZoomForTp = false;
    float unzoomXPosition = -0.02f, unzoomYPosition = 0.0127f, unzoomZPosition = 0;
    float zoomXPosition = -0.07f, zoomYPosition = 0.032f, zoomZPosition = 0;
    float blockRoll = 30;
    float backstabXPosition = -0.07f, backstabYPosition = 0.032f, backstabZPosition = 0;
    float backstabRoll = 30;
    float crouchWalkYPosition = -0.01f, crouchYPosition = -0.005f, crouchXPosition = -0.005f;
    float walkYPosition = -0.008f;
    float sprintXPosition = 0.075f, sprintYPosition = 0.0075f, sprintZPosition = 0;
    engine::Vec3 walkBobAngles = engine::Vec3::one(), walkBobPosition = engine::Vec3::one();
    engine::Vec3 sprintBobAngles = engine::Vec3::one(), sprintBobPosition = engine::Vec3::one();
    engine::Vec3 zoomBobAngles = engine::Vec3::one(), zoomBobPosition = engine::Vec3::one();
    engine::Vec3 crouchBobAngles = engine::Vec3::one(), crouchBobPosition = engine::Vec3::one();
    engine::Vec3 proneBobAngles = engine::Vec3::one(), proneBobPosition = engine::Vec3::one();
    float swayAmountUnzoomed = 1, swayAmountZoomed = 1;
    float idleSwayAmt = 1, swimIdleSwayAmt = 1, zoomIdleSwayAmt = 1;
    bool PistolSprintAnim = false, verticalWeapon = false;
    float strafeSideUnzoom = 0.5f, strafeSideZoom = 0.2f, strafeSideSprint = 0.2f;
    int tpWeaponAnimType = 0;  ///< 6 bow, 7 thrown
    bool tpUseShotgunAnims = false, tpOffhandMeleeIsBash = false;
    float tpSwingTimeL = 0.14f, tpSwingTimeR = 0.25f;

    // Roll and gun angles.
    float weapRollAmt = 1, weapRollAmtSmoothed = 0, rollAngleVel = 0, strafeSmoothed = 0;
    float rollRot = 0, rollNeutralAngle = 0, initialRollAngle = 0;
    float rollSwayAmt = 30, strafeRoll = 0.5f;
    engine::Vec3 gunAnglesTarget;  ///< the weapon's resting local angles (designer)
    engine::Vec3 gunAngles, gunAngleVel;
    engine::Vec3 initialWeaponMeshScale = engine::Vec3::one(), weaponMeshInitalPos;

    // Model parts of the twin pistols (local positions in the weapon's space).
    engine::Vec3 DualGun_MuzzleRightPos, DualGun_MuzzleLeftPos, DualGun_ShellLeftPos,
        DualGun_ShellRightPos, DualGun_LeftMuzzleLightPos, DualGun_RightMuzzleRightPos;

    static void reflect(engine::Reflector<WeaponBehavior>& r);

    void start() override;
    void onDisable() override;
    void update() override;
    void lateUpdate() override;

    /// Brings the weapon in: called by the inventory each time it selects it.
    void InitializeWeapon();
    /// Aborts a pull or hold of a fire-on-release weapon.
    void CancelWeaponPull(bool neutralAnim);
    bool isMelee() const { return meleeSwingDelay != 0; }
    bool wholeClip() const { return bulletsToReload == bulletsPerClip; }

    // Firing (WeaponBehavior_fire.cpp).
    void Fire();
    void PlayerAltAutoFireSources(double playTime);
    engine::Routine FireOneShot();
    void HitObject(const engine::RaycastHit& hit, const engine::Vec3& directionArg,
                   bool isSecondCast);
    engine::Vec3 SprayDirection();
    void WeaponKick();
    void DeactiveHMG2();
    void ActiveRocket();
    void DeactiveRocket();

    // Ammunition and reload (WeaponBehavior_reload.cpp).
    engine::Routine Reload();
    bool CheckForReload();
    void ReloadSound();
    void ReloadOnce();
    void ReloadLast();
    void ActiveBulletShell();
    void DeactiveBulletShell();
    engine::Routine ejectclip(float waitTime);
    engine::Routine RevolverBulletActive();
    engine::Routine Revolver2BulletActive();
    engine::Routine GrenadeLauncherBulletActive();
    /// Stops the sequence "Reload" with its repeating load sounds (the inventory's switch).
    void stopReload();

    // Flash, smoke, tracers and shells (WeaponBehavior_effects.cpp).
    engine::Routine MuzzFlash();
    engine::Routine BarrelSmoke();
    engine::Routine EmitTracers(engine::Vec3 tracerDirection);
    engine::Routine SpawnShell();

private:
    // WeaponBehavior.cpp
    float now() const;
    bool zoomed() const;
    bool thirdPerson() const;
    bool alive() const;
    bool readyOver() const { return now() > startTime + readyTimeAmt; }
    bool baseAnimPast(float share) const;
    void findReferences(bool fromEngineCamera);
    void takeAudioSources();
    void checkDesignerValues();
    void warnOnce(const std::string& text);
    void trigger(engine::Animator* a, std::string_view name) const;
    void playOther(const Clip& c, float volume = 1);
    void thirdPersonScale();
    void hideAndSprint();
    void fireModeButton();
    void sprintAnimation();
    void pitch();
    void gunAngleSmoothing();
    void writeAmmoTexts();
    void writeHud();
    void roll();

    // WeaponBehavior_fire.cpp
    void triggerHandling();
    void fireOnReleaseStep();
    void offhandMelee();
    void triggerModes();
    bool fireGates();
    void takeShot();
    void resolvePellet(const engine::Vec3& camPos, const engine::Vec3& camFwd);
    void meleeCast(const engine::Vec3& camPos, const engine::Vec3& camFwd);
    void gunCast(const engine::Vec3& camPos, const engine::Vec3& camFwd, float d2,
                 const engine::Vec3& eye);
    void launchProjectile(const engine::Vec3& camPos, const engine::Vec3& camFwd, float d2);
    void hitProps(engine::GameObject& obj, int layer, const engine::Vec3& directionArg);

    // WeaponBehavior_reload.cpp
    void reloadChecks();
    void reloadButton();
    void emptyClick();
    void transfer();
    bool startReloadAllowed() const;
    void playRepeating(const Clip& c);
    engine::Routine showRounds(float step);

    // WeaponBehavior_effects.cpp
    void shading();
    void flashFade();
    void flashlight();
    bool effectsWait() const;
    engine::Vec3 smokePlace(const engine::Vec3& offset, bool rightOffset, bool upAlways) const;
    void emitRate(engine::ParticleSystem& p) const;

    engine::Transform* camera() const;
    /// The audio clock, s; negative without an audio module.
    double dspNow() const;
    bool hasSources() const { return firefx && otherfx && autoFireAsource2; }

    bool firstActivation_ = true;  ///< the HUD slider's maximum is set at the first start
    bool meleeSwing_ = false;      ///< the running FireOneShot is an off-hand melee
    bool interruptedThisFrame_ = false;
    std::unordered_set<std::string> warned_;
};

}  // namespace game
