// The shell's scenes: "Loading" (the first scene: loading dots, then the menu) and
// "MainMenu" (the loading panel with the first-run language chooser, the main menu with its
// settings, quit, rate-us and store panels, and the stage, weapon, dog and level-loading
// panels of the menu chain).
#pragma once

namespace engine {
class SceneRegistry;
}

namespace content::shell {

void registerScenes(engine::SceneRegistry& registry);

}  // namespace content::shell
