// The button component of the menu scene and of every mission scene: settings applied when
// the scene wakes, the pause and level-end buttons, the menu's child panels, the difficulty
// and graphics choices, and the background music.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "shell/SoundEffectsHelper.h"

namespace game {

class ButtonScript : public engine::Behaviour<ButtonScript> {
public:
    static constexpr std::string_view kPanelOpenClip = "ChildMainPanelOn";
    static constexpr std::string_view kPanelCloseClip = "ChildMainPanelOf";
    static constexpr float kGameOverDelay = 2;  ///< s from GameOverFunc to the panel
    static constexpr const char* kGameOverName = "GameOver";
    static constexpr const char* kDeactiveChildMainMenuPanelsName = "DeactiveChildMainMenuPanels";
    // Store pages, opened by the desktop's browser where there is one. The studio's listing
    // addresses go here once the game is published.
    static constexpr std::string_view kRatePage = "https://kestrel.example/store/kestrel";
    static constexpr std::string_view kMakerPage = "https://kestrel.example/store/studio";
    static constexpr std::string_view kPromotedPage = "https://kestrel.example/store/next";

    /// Sight distance and aim spread a difficulty gives the soldiers.
    struct Difficulty {
        float sightDistance, aimSpread;
    };
    /// Chosen on a difficulty panel or in the settings, for levels 0, 1, 2.
    static constexpr Difficulty kChosen[3] = {{20, 3}, {25, 2}, {30, 0.3f}};
    /// Applied when a scene with a ButtonScript wakes, for the stored level 0, 1, 2.
    static constexpr Difficulty kOnWake[3] = {{25, 6}, {30, 6}, {40, 6}};

    static engine::ClassWide<engine::Ref<ButtonScript>> Instance;
    static engine::ClassWide<int> ad_SettingClose, ad_SelectionScene;

    std::vector<engine::Ref<engine::GameObject>> PausePanel;
    engine::Ref<engine::GameObject> GameOverPanel, LoadingPanel, LoadingPanel2, RateUsPanel,
        StorePanel, QuitPanel, SettingPanel, DifficultyPanel;
    engine::Ref<engine::GameObject> LevelCompletePanel, WatchAddButton, HelmetAndArmorPanel;
    bool ControlButtonIsPressed = false;
    std::vector<engine::Ref<engine::GameObject>> MiniMapObj;
    engine::Ref<engine::GameObject> EasyButton, MediumButton, HardButton;
    engine::Ref<engine::GameObject> NormalButton, HighButton, UltraButton;
    engine::Ref<engine::CanvasGroup> MinimapCanvasGroup;
    engine::Ref<engine::Toggle> SoundToggleObj, MusicToggleObj;
    std::vector<engine::Ref<engine::GameObject>> MusicObjs;
    engine::Ref<engine::GameObject> LevelCounter;

    static void reflect(engine::Reflector<ButtonScript>& r);

    void awake() override;
    void start() override;
    void update() override;

    // Called by other components.
    void MusicOffFunc();
    void DisableMusicBecauseOfActionCam() { setMusic(false); }
    void EnableMusicBecauseOfActionCam() { setMusic(true); }

    // Pause and level buttons.
    void Pause();
    void Resume();
    void Retry();
    void NextButton();
    void MainMenu();
    void LevelSelection();
    void MainMenuBackButton();
    void GameOverFunc() { invoke(kGameOverName, kGameOverDelay); }
    void GameOver();
    void PauseForSetting();
    void Easy() { chooseDifficulty(0); }
    void Medium() { chooseDifficulty(1); }
    void Hard() { chooseDifficulty(2); }
    void Easy_Setting() { settingDifficulty(0); }
    void Medium_Setting() { settingDifficulty(1); }
    void Hard_Setting() { settingDifficulty(2); }
    void Normal_Setting() { settingGraphics(0); }
    void High_Setting() { settingGraphics(1); }
    void Ultra_Setting() { settingGraphics(2); }
    /// The toggle's state decides; `state` (the toggle's argument) stands in without one.
    void SoundToggleButton(bool state);
    void MusicToggleButton(bool state);
    void Deative_MiniMap() { showMiniMap(false); }
    void Active_MiniMap() { showMiniMap(true); }
    void Active_PausePanel() { showPausePanels(true); }
    void Deactive_PausePanel() { showPausePanels(false); }

    // Menu buttons.
    void PlayButton() { SoundEffectsHelper::Click(); }
    void No() { SoundEffectsHelper::Click(); }
    void Quit();
    void Quit_Yes();
    void Quit_No();
    void RateUsMenu();
    void No_RateUs();
    void RateUsButton();
    void SettingMenu();
    void SettingButton();
    void SettingButton_MainMenu();
    void SettingButton_MainMenu_Select() { SettingButton(); }
    void VisitStorePanel();
    void No_VisitStore();
    void Yes_VisitStore();
    void Quennvale2Add();
    void DeactiveChildMainMenuPanels();
    void SnowButton();
    void HillButton();
    void ModeBackButton() {}
    void AD_SettingClose() {}
    void WatchAdd() {}
    void RwardedVideoButton() {}

    /// The soldier statics for a difficulty.
    static void applyDifficulty(const Difficulty& d);

private:
    void setListenerVolume(float v);
    void setMusic(bool on);
    void showMiniMap(bool on);
    void showPausePanels(bool on);
    void chooseDifficulty(int level);
    void settingDifficulty(int level);
    void settingGraphics(int level);
    /// Labels the chosen button red and the others white.
    static void markChoice(engine::GameObject* chosen,
                           std::initializer_list<engine::GameObject*> all);
    /// Plays a clip of a panel's animation; false when the panel has none.
    static bool playPanelClip(engine::GameObject* panel, std::string_view clip);
    /// Closes the child panels once the close clip of the store panel has played.
    void closeChildPanelsLater();
};

}  // namespace game
