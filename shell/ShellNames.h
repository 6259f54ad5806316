// The names the shell shares with the scenes: scene names, the shell objects code looks for
// by name, and the menu methods the scenes' buttons call by name.
#pragma once

#include <string_view>

namespace game {

namespace scene {
inline constexpr std::string_view kLoading = "Loading";  ///< the first scene
inline constexpr std::string_view kMainMenu = "MainMenu";
inline constexpr std::string_view kLevelSelection = "LevelSelection";
inline constexpr std::string_view kLevel = "Level";          ///< the free-mode level
inline constexpr std::string_view kSelection = "Selection";  ///< the second mode's chooser
inline constexpr std::string_view kEnv1 = "Env-1";           ///< the first mission
inline constexpr std::string_view kEnv2 = "Env-2";
inline constexpr std::string_view kEnv3 = "Env-3";
}  // namespace scene

namespace object {
/// The menu canvas, whose back-button watcher hides it in the menu scene.
inline constexpr std::string_view kCanvas = "Canvas";
/// The menu panel whose fade-in loads the chosen level.
inline constexpr std::string_view kLoadingLevelSelection = "LoadingLevelSelection";
/// The marker system's canvas object in a level; pausing switches its canvas off as well.
inline constexpr std::string_view kMarkerCanvas = "Marker Canvas";
}  // namespace object

// Menu methods the scenes' buttons, toggles and menus call by name.
namespace method {
// ButtonScript (PlayButton also on CanvasPanelHandler).
inline constexpr const char* kPlayButton = "PlayButton";
inline constexpr const char* kSettingMenu = "SettingMenu";
inline constexpr const char* kSettingButton = "SettingButton";
inline constexpr const char* kRateUsMenu = "RateUsMenu";
inline constexpr const char* kRateUsButton = "RateUsButton";
inline constexpr const char* kNo_RateUs = "No_RateUs";
inline constexpr const char* kVisitStorePanel = "VisitStorePanel";
inline constexpr const char* kYes_VisitStore = "Yes_VisitStore";
inline constexpr const char* kNo_VisitStore = "No_VisitStore";
inline constexpr const char* kMainMenuBackButton = "MainMenuBackButton";
inline constexpr const char* kQuit = "Quit";
inline constexpr const char* kQuit_Yes = "Quit_Yes";
inline constexpr const char* kQuit_No = "Quit_No";
inline constexpr const char* kEasy_Setting = "Easy_Setting";
inline constexpr const char* kMedium_Setting = "Medium_Setting";
inline constexpr const char* kHard_Setting = "Hard_Setting";
inline constexpr const char* kNormal_Setting = "Normal_Setting";
inline constexpr const char* kHigh_Setting = "High_Setting";
inline constexpr const char* kUltra_Setting = "Ultra_Setting";
inline constexpr const char* kSoundToggleButton = "SoundToggleButton";
inline constexpr const char* kMusicToggleButton = "MusicToggleButton";
// SettingScript.
inline constexpr const char* kTwoShootFunc = "TwoShootFunc";
// CanvasPanelHandler.
inline constexpr const char* kLevelSelection_Back = "LevelSelection_Back";
inline constexpr const char* kWeaponSelection_Back = "WeaponSelection_Back";
// MenuManager2's language choices.
inline constexpr const char* kSetEnglish = "SetEnglish";
inline constexpr const char* kSetArabic = "SetArabic";
inline constexpr const char* kSetChinese = "SetChinese";
inline constexpr const char* kSetFrench = "SetFrench";
inline constexpr const char* kSetGerman = "SetGerman";
inline constexpr const char* kSetItalian = "SetItalian";
inline constexpr const char* kSetJapanese = "SetJapanese";
inline constexpr const char* kSetBrazilian = "SetBrazilian";
inline constexpr const char* kSetRussian = "SetRussian";
inline constexpr const char* kSetSpanish = "SetSpanish";
inline constexpr const char* kSetTurkish = "SetTurkish";
}  // namespace method

}  // namespace game
