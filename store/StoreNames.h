// The preference keys the store screens write for the mission to read, and the methods the
// menus wire to more than one store screen.
#pragma once

#include <string>
#include <string_view>

#include "missions/MissionNames.h"

namespace game {

namespace pref {
inline constexpr std::string_view kDog = "Dog";                    ///< int, the chosen dog + 1
inline constexpr std::string_view kWeapon = "Weapon";              ///< int, the upgrade weapon
inline constexpr std::string_view kSkipTutorial = "SkipTutorial";  ///< int, 1 once browsed
// "LevelSelected", the dogs' and the completion keys are the missions' (missions/MissionNames.h).
// The weapon shop's choices (int weapon numbers; nothing reads them yet).
inline constexpr std::string_view kWeaponSelectedIndex = "WeaponSelectedIndex";
inline constexpr std::string_view kSWeaponSelectedIndex = "SWeaponSelectedIndex";
}  // namespace pref

/// The pose triggers of the shop character's animator.
namespace trigger {
inline constexpr std::string_view kRifleIdled = "RifleIdled";
inline constexpr std::string_view kMiniGun = "MiniGun";
inline constexpr std::string_view kPistolIdled = "PistolIdled";
inline constexpr std::string_view kPistolIdledRelaxed = "PistolIdledRelaxed";
}  // namespace trigger

namespace method {
inline constexpr const char* kSelectButton = "SelectButton";
inline constexpr const char* kLoadLevelFunc = "LoadLevelFunc";
inline constexpr const char* kCityLevel_1 = "CityLevel_1";                ///< LevelButtonHandler
inline constexpr const char* kPreviousButtonFunc = "PreviousButtonFunc";  ///< the stage cards
inline constexpr const char* kNextButtonFunc = "NextButtonFunc";
inline constexpr const char* kNextButton = "NextButton";  ///< DogSelection
inline constexpr const char* kPreviousButton = "PreviousButton";
// The weapon shop and the upgrade screen.
inline constexpr const char* kBuyButton = "BuyButton";
inline constexpr const char* kSecondaryWeaponActive = "SecondaryWeaponActive";
inline constexpr const char* kMuzzleActive = "MuzzleActive";
inline constexpr const char* kGripActive = "GripActive";
inline constexpr const char* kClipActive = "ClipActive";
inline constexpr const char* kSightActive = "SightActive";
inline constexpr const char* kUpgradeButton = "UpgradeButton";
inline constexpr const char* kUpdateWeapon = "UpdateWeapon";  ///< WeaponUpdateInScene
}  // namespace method

}  // namespace game
