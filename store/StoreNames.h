// The preference keys the store screens write for the mission to read, and the methods the
// menus wire to more than one store screen.
#pragma once

#include <string_view>

namespace game {

namespace pref {
inline constexpr std::string_view kDog = "Dog";                      ///< int, the chosen dog + 1
inline constexpr std::string_view kWeapon = "Weapon";                ///< int, the upgrade weapon
inline constexpr std::string_view kLevelSelected = "LevelSelected";  ///< int, the mission
}  // namespace pref

namespace method {
inline constexpr const char* kSelectButton = "SelectButton";
inline constexpr const char* kLoadLevelFunc = "LoadLevelFunc";
inline constexpr const char* kCityLevel_1 = "CityLevel_1";  ///< LevelButtonHandler
}  // namespace method

}  // namespace game
