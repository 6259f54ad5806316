#include "store/WeaponUpdate.h"

#include "shell/CanvasPanelHandler.h"
#include "shell/FadeCanvas.h"
#include "shell/SoundEffectsHelper.h"

namespace game {

void WeaponUpdate::SelectButton() {
    if (SoundEffectsHelper::Instance) SoundEffectsHelper::Instance->ButtonClickSoundEffect();
    CanvasPanelHandler* panels = CanvasPanelHandler::Instance.get();
    if (auto* f = panels && panels->WeaponSelection
                      ? panels->WeaponSelection->getComponent<FadeCanvas>()
                      : nullptr)
        f->StartFadeIn = true;
}

}  // namespace game
