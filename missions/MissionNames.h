// The names the missions share with the scenes and with other folders: preference keys,
// animator states, object names and the methods called by name.
#pragma once

#include <string>
#include <string_view>

namespace game {

namespace pref {
inline constexpr std::string_view kPoints = "Points";  ///< float, the player's currency
inline constexpr std::string_view kLevelSelected = "LevelSelected";  ///< int, the mission
/// string, the scene a restart of a doctor mission reloads.
inline constexpr std::string_view kRestartLevelName = "RestartLevelName";
/// int, 1 once dog `index` (0 to 3) is available: "Dog1" .. "Dog4".
inline std::string dogKey(int index) {
    return "Dog" + std::to_string(index + 1);
}
/// int, 1 once mission `mission` is completed: "Level1Completed" ...
inline std::string completedKey(int mission) {
    return "Level" + std::to_string(mission) + "Completed";
}
}  // namespace pref

namespace anim {
inline constexpr std::string_view kScorePanel = "ScorePanel";  ///< state after a count-up
}  // namespace anim

namespace object {
/// The enemy manager's object, made by the enemies on first use; the level's loss stops it.
inline constexpr std::string_view kEnemyManager = "Enemy Manager";
// The kill-all controller's target names beside the enemies' "Hostage" and "Soldier (Player)":
// each picks the mission's timed mode.
inline constexpr std::string_view kSecondFriendlySoldier = "Soldier (Player) (1)";
inline constexpr std::string_view kPointForEnemies = "PointForEnemies";
inline constexpr std::string_view kPointForEnemies2 = "PointForEnemies2";
}  // namespace object

namespace method {
inline constexpr const char* kLevelComplete = "LevelComplete";
inline constexpr const char* kDeactiveObjectivePanel = "DeactiveObjectivePanel";
inline constexpr const char* kDisableObjPanel = "Disable_Obj_Panel";
inline constexpr const char* kCompletePanel = "CompletePanel";
inline constexpr const char* kGameComplete = "GameComplete";
inline constexpr const char* kFunc = "Func";
/// The enemy manager's budget, set by name on its object (int argument).
inline constexpr const char* kSetEnemyBudget = "SetEnemyBudget";
}  // namespace method

}  // namespace game
