#include "store/LevelButtonHandler.h"

#include "engine/core/Engine.h"
#include "shell/CanvasPanelHandler.h"
#include "shell/FadeCanvas.h"
#include "shell/PrefKeys.h"
#include "shell/ShellNames.h"
#include "shell/SoundEffectsHelper.h"
#include "store/StoreNames.h"
#include "store/WeaponUpdate.h"

namespace game {

engine::ClassWide<int> LevelButtonHandler::Counter{0};

void LevelButtonHandler::CityLevel_1() {
    SoundEffectsHelper::Click();
    if (Counter != 0) return;  // the other stages come with the stage screen
    CanvasPanelHandler* panels = CanvasPanelHandler::Instance.get();
    if (!panels) return;
    FadeCanvas::StartFadeOf(panels->LevelSelection.get());
    prefs().setInt(pref::kWeapon, 0);
    prefs().setInt(pref::kLevelSelected, 1);
    prefs().setString(pref::kLevelName, scene::kEnv1);
    if (panels->weaponUpdate) panels->weaponUpdate->WeaponActivationAccordingToLevelSelection();
}

}  // namespace game
