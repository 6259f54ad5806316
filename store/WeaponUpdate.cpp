#include "store/WeaponUpdate.h"

#include "shell/CanvasPanelHandler.h"
#include "shell/FadeCanvas.h"
#include "shell/SoundEffectsHelper.h"

namespace game {

void WeaponUpdate::SelectButton() {
    SoundEffectsHelper::Click();
    if (CanvasPanelHandler* panels = CanvasPanelHandler::Instance.get())
        FadeCanvas::StartFadeOf(panels->WeaponSelection.get());
}

}  // namespace game
