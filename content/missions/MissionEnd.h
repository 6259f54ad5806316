// The least end of a mission scene: the level-end handler with its "GameComplete" and
// "GameOver" panels (each under a parent it shows first) and their retry button, the shell's
// in-level buttons and the sound-effects facade.
#pragma once

#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content::missions {

inline constexpr const char* kLevelEndCanvas = "Level End Canvas";
inline constexpr const char* kGameComplete = "GameComplete";
inline constexpr const char* kGameOver = "GameOver";

/// Builds the handler and its panels; `hud` lists what the end of the level hides.
void addLevelEnd(engine::Scene& scene, std::vector<engine::GameObject*> hud);

}  // namespace content::missions
