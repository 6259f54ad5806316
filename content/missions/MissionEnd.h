// The end of a mission scene: the level-end handler with its "GameComplete" and "GameOver"
// panels, each under a parent with a canvas group and the fader, the shell's in-level buttons
// and the sound-effects facade. The complete panel holds the rate-us offer, the shot count-up
// panel, the points copy, the stars and their clip, and the shell's retry, next, menu and
// stage buttons; the splash beside it; the over panel its points copy and the clip that
// brings up its retry, menu and stage buttons.
#pragma once

#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class ButtonScript;
class GameOverAndCompleteHandler;
class ScorePoints;
class SoundEffectsHelper;
}  // namespace game

namespace content::missions {

inline constexpr const char* kLevelEndCanvas = "Level End Canvas";
inline constexpr const char* kGameComplete = "GameComplete";
inline constexpr const char* kGameOver = "GameOver";
inline constexpr const char* kCompleteParent = "GameComplete Parent";
inline constexpr const char* kOverParent = "GameOver Parent";
inline constexpr const char* kOverButtons = "OverButtons";  ///< child 1 of the over panel
inline constexpr const char* kSplash = "GameCompleteSplash";
// The panels' clips: when the stars come and when the over panel shows its buttons (s).
inline constexpr float kStarTimes[] = {0.4f, 0.8f, 1.2f};
inline constexpr float kOverButtonsTime = 1;
inline constexpr float kFadeSpeed = 2;  ///< alpha a second: a half-second fade

struct LevelEnd {
    game::GameOverAndCompleteHandler* handler = nullptr;
    game::ButtonScript* buttons = nullptr;
    game::SoundEffectsHelper* sound = nullptr;
};

/// Builds the handler and its panels; `hud` lists what the end of the level hides. With
/// `score` the panels' points copies are its read-outs.
LevelEnd addLevelEnd(engine::Scene& scene, std::vector<engine::GameObject*> hud,
                     game::ScorePoints* score = nullptr);

}  // namespace content::missions
