// The preference keys the shell reads and writes, and the ones it shares with store/ and the
// scenes. Keys only combat, store or content use live beside them (combat/CombatNames.h,
// store/StoreNames.h). The stored values outlive builds: a key never changes its spelling.
#pragma once

#include <string_view>

namespace game::pref {

// Menus and the loading chain.
inline constexpr std::string_view kPanelNumber = "PanelNumber";  ///< int, the menu panel to open
inline constexpr std::string_view kLevelName = "LevelName";  ///< string, the scene the fade loads
inline constexpr std::string_view kModeSelected = "ModeSelected";  ///< int, 1 or 2
inline constexpr std::string_view kZooEnv = "ZooEnv";              ///< int, 1: mode 2 open
inline constexpr std::string_view kLevelCounter = "LevelCounter";
inline constexpr std::string_view kFirstTime = "FirstTime";
inline constexpr std::string_view kSnow = "Snow";
inline constexpr std::string_view kHill = "Hill";

// Two distinct keys that look alike; both are read, so never merge them. The settings menu
// keeps the chosen difficulty in kDifficultLevel; kDifficultyLevel is a first-run flag.
inline constexpr std::string_view kDifficultLevel = "DifficultLevel";    ///< int, 0 .. 2
inline constexpr std::string_view kDifficultyLevel = "DifficultyLevel";  ///< int, 1 once set
inline constexpr std::string_view kGraphicsLevel = "GraphicsLevel";

// Sound: the menu's pair ("Sound1", "Music1": 1 = off) and the settings pair ("Sound",
// "Music": 1 = on, 2 = off) are separate keys.
inline constexpr std::string_view kSound1 = "Sound1";
inline constexpr std::string_view kMusic1 = "Music1";
inline constexpr std::string_view kSound = "Sound";
inline constexpr std::string_view kMusic = "Music";
inline constexpr std::string_view kAutoTarget = "AutoTarget";  ///< int, 0 or 1
inline constexpr std::string_view kTwoShoot = "TwoShoot";      ///< int, 2: two fire buttons

// Language.
inline constexpr std::string_view kLocale = "locale";                ///< int, the language
inline constexpr std::string_view kLanguageIsSet = "LanguageIsSet";  ///< int, 1 once chosen

// Ads, rating and the store page.
inline constexpr std::string_view kOpeningAd = "Opening_ad";
inline constexpr std::string_view kShowRateUsPanel = "ShowRateUsPanel";
inline constexpr std::string_view kSTARTAPPADD = "STARTAPPADD";
inline constexpr std::string_view kStarta = "Starta";
inline constexpr std::string_view kStartApp = "StartApp";
inline constexpr std::string_view kUserRateIt = "UserRateIt";

}  // namespace game::pref
