#include "store/DogSelection.h"

#include "engine/core/Engine.h"
#include "shell/CanvasPanelHandler.h"
#include "shell/FadeCanvas.h"
#include "shell/SoundEffectsHelper.h"
#include "store/StoreNames.h"

namespace game {

engine::ClassWide<int> DogSelection::Counter{0};

void DogSelection::SelectButton() {
    SoundEffectsHelper::Click();
    prefs().setInt(pref::kDog, Counter + 1);
    LoadLevelFunc();
}

void DogSelection::LoadLevelFunc() {
    log().info("LoadLevel");
    if (CanvasPanelHandler* panels = CanvasPanelHandler::Instance.get())
        FadeCanvas::StartFadeOf(panels->DogSelection.get());
}

}  // namespace game
