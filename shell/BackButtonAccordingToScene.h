// The back press of a stage screen: with the pointer held, returns to the main panel or
// reloads the menu at the stage screen.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class BackButtonAccordingToScene : public engine::Behaviour<BackButtonAccordingToScene> {
public:
    static engine::ClassWide<bool> EnableSelectLevel;

    bool SelectLevel_To_Main = false;
    bool OrvandelSelection_To_SelectLevel = false;
    bool LanguageSelection_To_OrvandelSelection = false;  ///< has no effect
    engine::Ref<engine::GameObject> MainCanvas, Loading, MainPanel, SelectLevelPanel;

    void awake() override { EnableSelectLevel = false; }
    void update() override;
};

}  // namespace game
