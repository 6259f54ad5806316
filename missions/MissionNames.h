// The names the missions share with the scenes and with other folders: preference keys,
// animator states, object names and the methods called by name.
#pragma once

#include <string_view>

namespace game {

namespace pref {
inline constexpr std::string_view kPoints = "Points";  ///< float, the player's currency
}  // namespace pref

namespace anim {
inline constexpr std::string_view kScorePanel = "ScorePanel";  ///< state after a count-up
}  // namespace anim

namespace object {
/// The enemy manager's object, made by the enemies on first use; the level's loss stops it.
inline constexpr std::string_view kEnemyManager = "Enemy Manager";
}  // namespace object

namespace method {
inline constexpr const char* kLevelComplete = "LevelComplete";
inline constexpr const char* kDeactiveObjectivePanel = "DeactiveObjectivePanel";
inline constexpr const char* kDisableObjPanel = "Disable_Obj_Panel";
inline constexpr const char* kCompletePanel = "CompletePanel";
/// The enemy manager's budget, set by name on its object (int argument).
inline constexpr const char* kSetEnemyBudget = "SetEnemyBudget";
}  // namespace method

}  // namespace game
