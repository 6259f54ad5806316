// The panel registry of the menu scene: opens the panel "PanelNumber" names when the scene
// wakes, and serves the buttons that move between the menu's panels.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class WeaponUpdate;

class CanvasPanelHandler : public engine::Behaviour<CanvasPanelHandler> {
public:
    static engine::ClassWide<engine::Ref<CanvasPanelHandler>> Instance;

    engine::Ref<engine::GameObject> LoadingPanel, MainMenuPanel, FreeAndLevel_WeaponSelection,
        WeaponSelection, DogSelection, LevelSelection, ModeLevel_Zoo, ModeLevel_Mountain,
        DifficultyLevelLoading, LocalizationPanel, PrimaryWeapon, SecondaryWeapon;
    engine::Ref<WeaponUpdate> weaponUpdate;
    engine::Ref<engine::GameObject> ZooMode, MountainMode, DifficultyLevel, MainMenuButtons;

    static constexpr const char* kMainMenuFadeName = "MainMenuFade";
    static void reflect(engine::Reflector<CanvasPanelHandler>& r);

    void awake() override;

    void PlayButton();
    void MainMenuFade();
    void LocalizationToMainMenu();
    void MainMenuToLocalization();
    void Mode();
    void CityLevel();
    void ZooLevel();
    void Mode_Back();
    void WeaponSelection_Back();
    void LevelSelection_Back();
    void CharacterSelection_SelectButton();
    void FreeModeLevel_Back();
    void BackPrimaryWeapon();
    void MountainLevel() {}
    void FreeMode() {}
    void ButtonsOffAnimation() {}
};

}  // namespace game
