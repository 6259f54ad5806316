/*
 * Polls four class-wide flags every frame and opens a panel for the first one raised, in the order
 * game over, complete, quit, settings. Updating never lowers a flag, so the chosen panel is set
 * active again each frame until some handler wakes and clears all four.
 */
#include "shell/CanvasHandler.h"

#include "engine/core/Engine.h"

namespace game {

engine::ClassWide<bool> CanvasHandler::GameOver_bool{false};
engine::ClassWide<bool> CanvasHandler::GameComplete_bool{false};
engine::ClassWide<bool> CanvasHandler::GameQuit_bool{false};
engine::ClassWide<bool> CanvasHandler::Setting_bool{false};

void CanvasHandler::awake() {
    GameOver_bool = GameComplete_bool = GameQuit_bool = Setting_bool = false;
}

void CanvasHandler::update() {
    // G and C are developer shortcuts: only a debug build opens the panels from the keyboard.
    if (engine().device().isDebugBuild()) {
        if (input().keyDown("G")) {
            GameQuit_bool = true;
        } else if (input().keyDown("C")) {
            GameComplete_bool = true;
        }
    }
    // Only the game over and complete panels hide the listed canvases; quit and settings open on
    // top of them. Null entries are skipped.
    auto endPanel = [this](engine::Ref<engine::GameObject>& panel) {
        if (panel) panel->setActive(true);
        for (auto& c : CanvasesWhichYouWantToDisable)
            if (c) c->setActive(false);
    };
    if (GameOver_bool) {
        endPanel(GameOver);
    } else if (GameComplete_bool) {
        endPanel(GameComplete);
    } else if (GameQuit_bool) {
        if (Quit) Quit->setActive(true);
    } else if (Setting_bool) {
        if (Setting) Setting->setActive(true);
    }
}

}  // namespace game
