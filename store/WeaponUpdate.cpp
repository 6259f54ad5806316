#include "store/WeaponUpdate.h"

#include "shell/CanvasPanelHandler.h"
#include "shell/FadeCanvas.h"
#include "shell/SoundEffectsHelper.h"

namespace game {

void WeaponUpdate::SelectButton() {
    if (SoundEffectsHelper::Instance) SoundEffectsHelper::Instance->ButtonClickSoundEffect();
    if (CanvasPanelHandler* panels = CanvasPanelHandler::Instance.get())
        FadeCanvas::StartFadeOf(panels->WeaponSelection.get());
}

}  // namespace game
