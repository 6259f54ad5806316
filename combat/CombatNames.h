// The names the combat code shares with the scenes and between its components: physics
// layers, tags, animator parameters, the preference keys only combat reads, and the methods
// more than one place calls by name.
#pragma once

#include <string_view>

#include "enemies/EnemyNames.h"

namespace game {

namespace layer {
inline constexpr int kMoveTarget = 10;  ///< ground the NPC move order accepts
inline constexpr int kPlayer = 11;      ///< the rig's own colliders
inline constexpr int kNpc = 13;         ///< characters of the second NPC kind
inline constexpr int kFader = 14;       ///< the level fader's object
inline constexpr int kLean = 20;        ///< the lean collider
// Layers the player's shots resolve by.
inline constexpr int kProp = 0;           ///< props that take damage
inline constexpr int kBreakable = 1;      ///< breakable props
inline constexpr int kWaterSurface = 18;  ///< water surfaces; the under-water cast skips them
// Layers the scenes put objects on, which hits, blasts and sight test.
inline constexpr int kIgnoreRaycast = 2;          ///< a soldier's sight-sphere object
inline constexpr int kSoldier = soldier::kLayer;  ///< soldier roots that carry CharacterStats
inline constexpr int kTankHitBox = 17;      ///< its parent carries EnemyHealth and DestroyTank
inline constexpr int kAlertSurface = 24;    ///< a mounted-gun hit alerts the soldiers near it
inline constexpr int kObjectiveModel = 26;  ///< its parent carries ModelDestroy
inline constexpr int kCar = 27;             ///< a car with CarHealth
inline constexpr int kVehicleGunner = 28;   ///< "CarMachineGunner" or "MachineGunner"
inline constexpr int kTurretGunner = 29;    ///< its Turret on the grandparent
// Spent shells, casings and clips: they fall onto the world and meet nothing else, so that they
// neither push nor wake the rig and the characters, and do not pile onto each other.
inline constexpr int kShell = 21;
/// The layers a spent shell passes through (the rig's capsule and lean collider, soldiers and
/// their hit parts, NPCs, sight spheres and other shells).
inline constexpr int kShellPasses[] = {kIgnoreRaycast, kPlayer, kNpc, kSoldier, kLean, kShell};
}  // namespace layer

namespace tag {
inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kUsable = "Usable";        ///< things the reach ray picks up
inline constexpr std::string_view kNoHitMark = "NoHitMark";  ///< colliders that show no hit marker
inline constexpr std::string_view kUntagged = "Untagged";    ///< a dead player's rig
// Ground surfaces: the tag picks the footstep and landing sounds.
inline constexpr std::string_view kGrass = "Grass";
inline constexpr std::string_view kStone = "Stone";
inline constexpr std::string_view kGravel = "Gravel";
inline constexpr std::string_view kWood = "Wood";
inline constexpr std::string_view kSand = "Sand";
inline constexpr std::string_view kMetal = "Metal";
inline constexpr std::string_view kDirt = "Dirt";
inline constexpr std::string_view kWater = "Water";
// Surfaces and objects the player's hits key on.
inline constexpr std::string_view kGlass = "Glass";
inline constexpr std::string_view kFlesh = "Flesh";
inline constexpr std::string_view kPickUp = "PickUp";
// Objects other rules key on.
inline constexpr std::string_view kFlak88 = "Flak88";  ///< an anti-aircraft gun, a vehicle
inline constexpr std::string_view kEnemyRussianTank = "EnemyRussianTank";
inline constexpr std::string_view kEnemyRussianTank2 = "EnemyRussianTank2";
inline constexpr std::string_view kEnemyAmericanTank = "EnemyAmericanTank";
inline constexpr std::string_view kEnemyAmericanTank2 = "EnemyAmericanTank2";
inline constexpr std::string_view kDogSight = "DogSight";  ///< the dog's perception trigger
inline constexpr std::string_view kCanvas = "Canvas";      ///< a menu canvas
}  // namespace tag

namespace object {
/// The objective target whose hit reports to the point below it and plays its death.
inline constexpr std::string_view kScientist = "Scientist";
/// The gunner of an enemy car; the car carries its gun's Turret.
inline constexpr std::string_view kCarMachineGunner = "CarMachineGunner";
/// A soldier model's head bone: a mounted-gun hit on it kills at once.
inline constexpr std::string_view kHeadBone = "mixamorig:Head";
}  // namespace object

namespace anim {
// The camera bob's bools and the camera's jump and landing triggers.
inline constexpr std::string_view kWalking = "Walking";
inline constexpr std::string_view kSprinting = "Sprinting";
inline constexpr std::string_view kIdle = "Idle";
inline constexpr std::string_view kCamJump = "CamJump";
inline constexpr std::string_view kCamLand = "CamLand";
// The player body's parameters (its first-person copy takes the movement ones too).
inline constexpr std::string_view kMoveX = "MoveX";
inline constexpr std::string_view kMoveY = "MoveY";
inline constexpr std::string_view kStrafeAmt = "StrafeAmt";
inline constexpr std::string_view kMoveDir = "MoveDir";
inline constexpr std::string_view kProneTransition = "ProneTransition";
inline constexpr std::string_view kSwimBlend = "SwimBlend";
inline constexpr std::string_view kMoveState = "MoveState";
inline constexpr std::string_view kForwardSpeed = "ForwardSpeed";
inline constexpr std::string_view kWeaponType = "WeaponType";
inline constexpr std::string_view kShotgunAnim = "ShotgunAnim";
inline constexpr std::string_view kOffhandMeleeBash = "OffhandMeleeBash";
inline constexpr std::string_view kArmsState = "ArmsState";
inline constexpr std::string_view kPull = "Pull";
inline constexpr std::string_view kFire = "Fire";
// Triggers the weapons send to the body, and the third-person pistol's reload triggers.
inline constexpr std::string_view kBowPull = "BowPull";
inline constexpr std::string_view kThrow = "Throw";
inline constexpr std::string_view kReloadSingle = "ReloadSingle";
inline constexpr std::string_view kReloadLast = "ReloadLast";
inline constexpr std::string_view kReload = "Reload";
// The car and gunner rigs' death.
inline constexpr std::string_view kDie = "Die";      ///< bool of the death animator
inline constexpr std::string_view kDeath = "Death";  ///< state the gunner plays
// The weapon, body and camera animators' triggers the weapons set.
inline constexpr std::string_view kReady = "Ready";
inline constexpr std::string_view kNeutral = "Neutral";
inline constexpr std::string_view kSprintingReverse = "SprintingReverse";
inline constexpr std::string_view kFire2 = "Fire2";
inline constexpr std::string_view kReloadBetween = "ReloadBetween";
inline constexpr std::string_view kReloadEnd = "ReloadEnd";
inline constexpr std::string_view kMelee = "Melee";
inline constexpr std::string_view kMeleeSwingLeft = "MeleeSwingLeft";
inline constexpr std::string_view kMeleeSwingRight = "MeleeSwingRight";
inline constexpr std::string_view kPump = "Pump";
inline constexpr std::string_view kOffhandMelee = "OffhandMelee";
inline constexpr std::string_view kSwingLeft = "SwingLeft";
inline constexpr std::string_view kSwingRight = "SwingRight";
inline constexpr std::string_view kRelease = "Release";
inline constexpr std::string_view kCamMeleeSwingLeft = "CamMeleeSwingLeft";
inline constexpr std::string_view kCamMeleeSwingRight = "CamMeleeSwingRight";
inline constexpr std::string_view kCamSwitch = "CamSwitch";
inline constexpr std::string_view kCamIdle = "CamIdle";
inline constexpr std::string_view kCamReloadPistol = "CamReloadPistol";
inline constexpr std::string_view kCamReloadAK47 = "CamReloadAK47";
inline constexpr std::string_view kCamReloadMP5 = "CamReloadMP5";
inline constexpr std::string_view kCamReloadSingle = "CamReloadSingle";
inline constexpr std::string_view kDeathFromTheFront = "death_from_the_front";  ///< "Scientist"
// The inventory's switch triggers and the action-camera model's pose bools.
inline constexpr std::string_view kSprintBack = "SprintBack";
inline constexpr std::string_view kSwitch = "Switch";
inline constexpr std::string_view kSwitchReverse = "SwitchReverse";
inline constexpr std::string_view kIdleForward = "IdleForward";
inline constexpr std::string_view kRiflePose = "Rifle";
inline constexpr std::string_view kPistolPose = "Pistol";
inline constexpr std::string_view kDualPistolPose = "DualPistol";
}  // namespace anim

namespace weapon {
// Weapon object names with behaviour of their own.
inline constexpr std::string_view kFragGrenade = "Frag Grenade";
inline constexpr std::string_view kRpg = "RPG";
inline constexpr std::string_view kDualM1911 = "DualM1911";
inline constexpr std::string_view kHmg2 = "HMG2";
inline constexpr std::string_view kM1Grand = "M1Grand";
inline constexpr std::string_view kTenchShootGun = "TenchShootGun";
inline constexpr std::string_view kRevolver = "Revolver";
inline constexpr std::string_view kRevolver2 = "Revolver2";
inline constexpr std::string_view kGrenadeLauncher = "GrenadeLauncher";
}  // namespace weapon

namespace pref {
inline constexpr std::string_view kAim = "Aim";             ///< float, touch-look multiplier
inline constexpr std::string_view kGameType = "Game Type";  ///< int; 2 shows the wave HUD
}  // namespace pref

namespace method {
inline constexpr const char* kPickUpItem = "PickUpItem";    ///< sent up from the reach ray's hit
inline constexpr const char* kFootstepSfx = "FootstepSfx";  ///< the walking animation's event
inline constexpr const char* kDeactiveArrow = "deactiveArrow";  ///< hides the pain arrow
inline constexpr const char* kGameOver = "GameOver";            ///< a dead car or gunner rig's end
inline constexpr const char* kEnableMeeleAttack = "EnableMeeleAttack";  ///< animation event
// The weapon's timed sequences and delayed calls.
inline constexpr const char* kFireOneShot = "FireOneShot";
inline constexpr const char* kReloadRoutine = "Reload";
inline constexpr const char* kMuzzFlash = "MuzzFlash";
inline constexpr const char* kSpawnShell = "SpawnShell";
inline constexpr const char* kDeactiveHMG2 = "DeactiveHMG2";
inline constexpr const char* kActiveRocket = "ActiveRocket";
inline constexpr const char* kDeactiveRocket = "DeactiveRocket";
inline constexpr const char* kReloadSound = "ReloadSound";
inline constexpr const char* kReloadOnce = "ReloadOnce";
inline constexpr const char* kActiveBulletShell = "ActiveBulletShell";
inline constexpr const char* kDeactiveBulletShell = "DeactiveBulletShell";
inline constexpr const char* kEjectClip = "ejectclip";
inline constexpr const char* kRevolverBulletActive = "RevolverBulletActive";
inline constexpr const char* kRevolver2BulletActive = "Revolver2BulletActive";
inline constexpr const char* kGrenadeLauncherBulletActive = "GrenadeLauncherBulletActive";
inline constexpr const char* kBarrelSmoke = "BarrelSmoke";
// The inventory's delayed calls and the HUD grenade button.
inline constexpr const char* kThrowGernade = "ThrowGernade";
inline constexpr const char* kWeaponChangeAfterGernadeThrow = "WeaponChangeAfterGernadeThrow";
inline constexpr const char* kActiveGernadeButton = "ActiveGernadeButton";
inline constexpr const char* kDeactiveModel = "DeactiveModel";
inline constexpr const char* kGernadeThrow = "GernadeThrow";
}  // namespace method

}  // namespace game
