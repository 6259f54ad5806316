/*
 * Launches the stage on show. CityLevel_1() takes the index the stage cards keep in
 * StagesSelectionWithAnimation::Counter, checks it against the completion preferences, starts the
 * fade to the next panel and writes the weapon, stage number and scene name from kStages. The
 * weapon screen is updated last, once those keys are in place.
 */
#include "store/LevelButtonHandler.h"

#include "engine/core/Engine.h"
#include "shell/CanvasPanelHandler.h"
#include "shell/FadeCanvas.h"
#include "shell/PrefKeys.h"
#include "shell/ShellNames.h"
#include "shell/SoundEffectsHelper.h"
#include "store/StagesSelectionWithAnimation.h"
#include "store/WeaponUpdate.h"

namespace game {

engine::ClassWide<engine::Ref<LevelButtonHandler>> LevelButtonHandler::Instance{};

// Row i belongs to stage i + 1, so the rows must keep the order of the stage cards. A row too few
// would still compile and leave the last stage with an empty scene name and weapon 0.
const LevelButtonHandler::Stage LevelButtonHandler::kStages[kLaunchable] = {
    {scene::kEnv1, 0}, {scene::kEnv1, 1}, {scene::kEnv3, 2}, {scene::kEnv2, 3}, {scene::kEnv2, 0},
    {scene::kEnv3, 4}, {scene::kEnv2, 5}, {scene::kEnv2, 0}, {scene::kEnv3, 6}, {scene::kEnv1, 7},
    {scene::kEnv1, 0}, {scene::kEnv3, 4}, {scene::kEnv2, 0}, {scene::kEnv1, 8}, {scene::kEnv3, 6},
    {scene::kEnv1, 0}, {scene::kEnv2, 0}, {scene::kEnv1, 9}, {scene::kEnv2, 0}, {scene::kEnv2, 10},
};

void LevelButtonHandler::CityLevel_1() {
    SoundEffectsHelper::Click();
    if (Deactivepanel) Deactivepanel->setActive(false);
    const int i = StagesSelectionWithAnimation::Counter;
    // Stage i + 1 opens once mission i is completed; the stage after the launchable ones
    // can be shown unlocked but only clicks again.
    const bool unlocked = i == 0 || (i > 0 && prefs().getInt(pref::completedKey(i)) == 1);
    if (i == kLaunchable && unlocked) {
        SoundEffectsHelper::Click();
        return;
    }
    // Past this line i is a valid row of kStages.
    if (!unlocked || i < 0 || i >= kLaunchable) return;

    const Stage& stage = kStages[i];
    CanvasPanelHandler* panels = CanvasPanelHandler::Instance.get();
    if (panels) {
        FadeCanvas::StartFadeOf(panels->LevelSelection.get());
    } else {
        log().warning("LevelButtonHandler: no panel registry; the stage panel stays");
    }
    // The stage number is stored from 1, the table is read from 0: index 4 stores weapon 0, level
    // 5 and kEnv2. This happens even without a panel registry.
    prefs().setInt(pref::kWeapon, stage.weapon);
    prefs().setInt(pref::kLevelSelected, i + 1);
    prefs().setString(pref::kLevelName, stage.levelName);
    if (panels && panels->weaponUpdate)
        panels->weaponUpdate->WeaponActivationAccordingToLevelSelection();
}

void LevelButtonHandler::DisableLoadingObj() {
    for (auto& panel : LoadingPanels)
        if (panel) panel->setActive(false);
}

void LevelButtonHandler::ShowInterstitial_Ad() {
    log().info("INTERSTITIAL AD");
}

}  // namespace game
