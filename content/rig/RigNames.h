// The object names of the player rig's tree and HUD; the tags, layers and animator names the
// rig shares with combat code are in combat/CombatNames.h.
#pragma once

#include <string_view>

namespace content::rig {

// Object names of the rig's tree.
inline constexpr std::string_view kPrefabRoot = "FPS Player Prefab";
inline constexpr std::string_view kPlayer = "FPS Player";
inline constexpr std::string_view kLeanCollider = "Lean Collider";
inline constexpr std::string_view kCameraRoot = "FPS Camera";
inline constexpr std::string_view kMainCamera = "Main Camera";
inline constexpr std::string_view kWeaponRoot = "FPS Weapons";
inline constexpr std::string_view kWeaponPivot = "Weapon Pivot";
inline constexpr std::string_view kWeaponPitch = "Weapon Pitch";  ///< the pivot's first child
inline constexpr std::string_view kBody = "Player Body";
inline constexpr std::string_view kMover = "Player Mover";
inline constexpr std::string_view kCinemaCamera = "Cinema Camera";

// The HUD the rig writes.
inline constexpr std::string_view kHudCanvas = "HUD Canvas";
inline constexpr std::string_view kTouchControls = "TouchControls";
inline constexpr std::string_view kLookPad = "LookPad";
inline constexpr std::string_view kMoveStick = "MoveStick";
inline constexpr std::string_view kHealthBar = "HealthBar";
inline constexpr std::string_view kPickUpText = "PickUpText";
inline constexpr std::string_view kRunButton = "RunButton";
inline constexpr std::string_view kWeaponPickupPanel = "WeaponPickupPanel";
inline constexpr std::string_view kPickupWeaponButton = "PickupWeaponButton";
inline constexpr std::string_view kGernadeButton = "GernadeButton";  ///< throws from slot 0
inline constexpr std::string_view kPickupSuffix = " Pickup";         ///< a weapon's drop template
inline constexpr std::string_view kSettingsButton = "SettingsButton";
inline constexpr std::string_view kSettingsPanel = "SettingsPanel";
inline constexpr std::string_view kAimSlider = "AimSlider";
inline constexpr std::string_view kCrosshair = "Crosshair";
inline constexpr std::string_view kPainFade = "PainFade";
inline constexpr std::string_view kLevelFade = "LevelFade";
// The ammunition read-outs, named after the fields that hold them.
inline constexpr std::string_view kAmmoObj = "AmmoObj";
inline constexpr std::string_view kRemainingBullets = "RemainingBullets";
inline constexpr std::string_view kCurrentBullets = "CurrentBullets";
inline constexpr std::string_view kGernadeText = "GernadeText";
inline constexpr std::string_view kAmmoUiObj = "ammoUiObj";
inline constexpr std::string_view kAmmoUiObjShadow = "ammoUiObjShadow";
inline constexpr std::string_view kPointsText = "PointsText";
inline constexpr std::string_view kPointsPopup = "TextForPointsSpawning";
inline constexpr std::string_view kEnemyLeft = "EnemyLeft";
inline constexpr std::string_view kPainArrow = "PainArrow";
inline constexpr std::string_view kHeadShotSplash = "HeadShotSplash";
// The mission buttons, named after the ButtonController fields that hold them.
inline constexpr std::string_view kEarnHealthButtonObj = "EarnHealthButtonObj";
inline constexpr std::string_view kBombBlastButtonObj = "BombBlastButtonObj";
inline constexpr std::string_view kEarnBarButtonObj = "EarnBarButtonObj";
inline constexpr std::string_view kEarnTimeButtonObj = "EarnTimeButtonObj";
inline constexpr std::string_view kTimeButtonObj = "TimeButtonObj";
inline constexpr std::string_view kBombRemainingTime = "BombRemainingTime";
inline constexpr std::string_view kBombTimePanel = "BombTimePanel";  ///< its parent

}  // namespace content::rig
