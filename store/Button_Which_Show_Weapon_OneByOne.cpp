#include "store/Button_Which_Show_Weapon_OneByOne.h"

#include "shell/CanvasPanelHandler.h"
#include "shell/FadeCanvas.h"
#include "shell/SoundEffectsHelper.h"

namespace game {

void Button_Which_Show_Weapon_OneByOne::LoadLevelFunc() {
    SoundEffectsHelper::Click();
    if (CanvasPanelHandler* panels = CanvasPanelHandler::Instance.get())
        FadeCanvas::StartFadeOf(panels->WeaponSelection.get());
}

}  // namespace game
