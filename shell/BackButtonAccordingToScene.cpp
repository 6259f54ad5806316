/*
 * Two independent flags choose what a held pointer does: swap panels inside the scene, or set a
 * class-wide flag and load the menu scene.
 */
#include "shell/BackButtonAccordingToScene.h"

#include "engine/core/Engine.h"
#include "shell/ShellNames.h"

namespace game {

engine::ClassWide<bool> BackButtonAccordingToScene::EnableSelectLevel{false};

void BackButtonAccordingToScene::update() {
    // Held is true for as long as the pointer stays down, so the branches below can repeat every
    // frame.
    const bool held = input().pointerHeld();
    auto show = [](engine::Ref<engine::GameObject>& g, bool on) {
        if (g) g->setActive(on);
    };
    if (SelectLevel_To_Main && held) {
        show(MainCanvas, true);
        show(Loading, false);
        show(SelectLevelPanel, false);
        show(MainPanel, true);
    }
    if (OrvandelSelection_To_SelectLevel && held) {
        EnableSelectLevel = true;
        engine().loadScene(scene::kMainMenu);
    }
}

}  // namespace game
