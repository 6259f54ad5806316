/*
 * Handlers registered by name in reflect, or called through Instance, act on panels, time scale,
 * listener volume, scene loads and stored preferences. The preferences carry choices between
 * scenes: awake reads difficulty, sound and music and applies them, while the setting handlers
 * apply a new choice at once and store it for the next wake. Difficulty ends up in static values
 * of the enemy classes, so it is shared rather than kept per scene. References to panels, buttons
 * and toggles may be unset in a given scene, and the small helpers skip those.
 */
#include "shell/ButtonScript.h"

#include "ads/AdsManager.h"
#include "enemies/AttackBehavior.h"
#include "enemies/EnemyAI.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "missions/ButtonController.h"
#include "missions/ScorePoints.h"
#include "shell/BackButtonAccordingToScene.h"
#include "shell/PrefKeys.h"
#include "shell/ShellNames.h"
#include "shell/SoundEffectsHelper.h"

namespace game {

engine::ClassWide<engine::Ref<ButtonScript>> ButtonScript::Instance;
engine::ClassWide<int> ButtonScript::ad_SettingClose{0};
engine::ClassWide<int> ButtonScript::ad_SelectionScene{0};

namespace {
// An unset or destroyed reference is skipped, so a handler can name a panel the current scene
// lacks.
void show(engine::Ref<engine::GameObject>& g, bool on) {
    if (g) g->setActive(on);
}
}  // namespace

void ButtonScript::reflect(engine::Reflector<ButtonScript>& r) {
    using B = ButtonScript;
    // The two names that are also passed to invoke come from the same constants here; a delayed
    // call finds its method by that string, so both uses must stay equal.
    r.method("MusicOffFunc", &B::MusicOffFunc)
        .method("DisableMusicBecauseOfActionCam", &B::DisableMusicBecauseOfActionCam)
        .method("EnableMusicBecauseOfActionCam", &B::EnableMusicBecauseOfActionCam)
        .method("Pause", &B::Pause)
        .method("Resume", &B::Resume)
        .method("Retry", &B::Retry)
        .method("NextButton", &B::NextButton)
        .method("MainMenu", &B::MainMenu)
        .method("LevelSelection", &B::LevelSelection)
        .method(method::kMainMenuBackButton, &B::MainMenuBackButton)
        .method("GameOverFunc", &B::GameOverFunc)
        .method(kGameOverName, &B::GameOver)
        .method("PauseForSetting", &B::PauseForSetting)
        .method("Easy", &B::Easy)
        .method("Medium", &B::Medium)
        .method("Hard", &B::Hard)
        .method(method::kEasy_Setting, &B::Easy_Setting)
        .method(method::kMedium_Setting, &B::Medium_Setting)
        .method(method::kHard_Setting, &B::Hard_Setting)
        .method(method::kNormal_Setting, &B::Normal_Setting)
        .method(method::kHigh_Setting, &B::High_Setting)
        .method(method::kUltra_Setting, &B::Ultra_Setting)
        .method(method::kSoundToggleButton, &B::SoundToggleButton)
        .method(method::kMusicToggleButton, &B::MusicToggleButton)
        .method("Deative_MiniMap", &B::Deative_MiniMap)
        .method("Active_MiniMap", &B::Active_MiniMap)
        .method("Active_PausePanel", &B::Active_PausePanel)
        .method("Deactive_PausePanel", &B::Deactive_PausePanel)
        .method(method::kPlayButton, &B::PlayButton)
        .method("No", &B::No)
        .method(method::kQuit, &B::Quit)
        .method(method::kQuit_Yes, &B::Quit_Yes)
        .method(method::kQuit_No, &B::Quit_No)
        .method(method::kRateUsMenu, &B::RateUsMenu)
        .method(method::kNo_RateUs, &B::No_RateUs)
        .method(method::kRateUsButton, &B::RateUsButton)
        .method(method::kSettingMenu, &B::SettingMenu)
        .method(method::kSettingButton, &B::SettingButton)
        .method("SettingButton_MainMenu", &B::SettingButton_MainMenu)
        .method("SettingButton_MainMenu_Select", &B::SettingButton_MainMenu_Select)
        .method(method::kVisitStorePanel, &B::VisitStorePanel)
        .method(method::kNo_VisitStore, &B::No_VisitStore)
        .method(method::kYes_VisitStore, &B::Yes_VisitStore)
        .method("Quennvale2Add", &B::Quennvale2Add)
        .method(kDeactiveChildMainMenuPanelsName, &B::DeactiveChildMainMenuPanels)
        .method("SnowButton", &B::SnowButton)
        .method("HillButton", &B::HillButton)
        .method("ModeBackButton", &B::ModeBackButton)
        .method("AD_SettingClose", &B::AD_SettingClose)
        .method("WatchAdd", &B::WatchAdd)
        .method("RwardedVideoButton", &B::RwardedVideoButton);
}

// The values stay until the next call, across scene loads too. Hard sets 30 and 0.3, and reloading
// the mission then replaces them with 40 and 6 from kOnWake.
void ButtonScript::applyDifficulty(const Difficulty& d) {
    EnemyAI::sightDistance = d.sightDistance;
    AttackBehavior::baseOffset = d.aimSpread;
}

void ButtonScript::awake() {
    // The component that woke last wins, so after a scene load Instance refers to the new scene's
    // buttons.
    Instance = this;
    // The time scale belongs to the engine, not to the scene, so a scene entered from a pause
    // would otherwise start frozen.
    timeControl().setTimeScale(1);
    const int level = prefs().getInt(pref::kDifficultLevel);
    // The check guards the index into both three-element arrays. A missing key reads as 0 and
    // gives level 0, that is 25 and 6; a stored 5 leaves the statics and the labels as they were.
    if (level >= 0 && level <= 2) {
        applyDifficulty(kOnWake[level]);
        engine::GameObject* buttons[] = {EasyButton.get(), MediumButton.get(), HardButton.get()};
        // With an empty list no label is reset to white; the others keep the colour the scene gave
        // them.
        markChoice(buttons[level], {});
    }
    // The stored value is inverted: 0 is on and 1 is off, so a missing key, read as 0, means sound
    // on. Any other value leaves both toggle and volume alone.
    switch (prefs().getInt(pref::kSound1)) {
        case 0:
            // Setting the toggle without notifying keeps its change handler from running, so
            // restoring a setting does not count as the player changing it.
            if (SoundToggleObj) SoundToggleObj->setIsOnWithoutNotify(true);
            setListenerVolume(1);
            break;
        case 1:
            if (SoundToggleObj) SoundToggleObj->setIsOnWithoutNotify(false);
            setListenerVolume(0);
            break;
        default:
            break;
    }
    // Coded like the sound setting, but it switches the music sources themselves instead of the
    // listener volume, so music can be off while other sounds are heard.
    switch (prefs().getInt(pref::kMusic1)) {
        case 0:
            if (MusicToggleObj) MusicToggleObj->setIsOnWithoutNotify(true);
            setMusic(true);
            break;
        case 1:
            if (MusicToggleObj) MusicToggleObj->setIsOnWithoutNotify(false);
            setMusic(false);
            break;
        default:
            break;
    }
}

void ButtonScript::start() {
    timeControl().setTimeScale(1);
    // The conditional keeps getComponent from being called on an unset reference. A counter that
    // was never stored shows as 0.
    if (auto* t = LevelCounter ? LevelCounter->getComponent<engine::Text>() : nullptr)
        t->text = std::to_string(prefs().getInt(pref::kLevelCounter));
}

void ButtonScript::update() {
    if (input().keyDown("Escape")) engine().loadScene(scene::kLoading);
}

// ---------------------------------------------------------------- helpers

void ButtonScript::setListenerVolume(float v) {
    // Without an audio system the call does nothing, and the stored sound setting is not affected.
    if (auto* audio = engine().system<engine::AudioSystem>()) audio->setListenerVolume(v);
}

void ButtonScript::setMusic(bool on) {
    // Entries may be null or lack an audio source; both are passed over and the rest are still
    // switched.
    for (auto& m : MusicObjs)
        if (auto* src = m ? m->getComponent<engine::AudioSource>() : nullptr) src->setEnabled(on);
}

void ButtonScript::showMiniMap(bool on) {
    for (auto& m : MiniMapObj) {
        if (!m) continue;
        // The marker canvas has its Canvas component switched as well as its object; the other
        // entries only change their active state.
        if (m->name() == object::kMarkerCanvas)
            if (auto* c = m->getComponent<engine::Canvas>()) c->setEnabled(on);
        m->setActive(on);
    }
}

void ButtonScript::showPausePanels(bool on) {
    for (auto& p : PausePanel)
        show(p, on);
}

void ButtonScript::markChoice(engine::GameObject* chosen,
                              std::initializer_list<engine::GameObject*> all) {
    // The label is the text on a button's first child. A null button, a button without children or
    // a child without text gives null, and the colouring skips it.
    auto label = [](engine::GameObject* button) -> engine::Text* {
        engine::GameObject* first = button ? button->child(0) : nullptr;
        return first ? first->getComponent<engine::Text>() : nullptr;
    };
    // White goes first because the chosen button is usually in the list too; in the other order
    // its red would be overwritten.
    for (engine::GameObject* b : all)
        if (auto* t = label(b)) t->color = engine::Color::white();
    if (auto* t = label(chosen)) t->color = engine::Color::red();
}

bool ButtonScript::playPanelClip(engine::GameObject* panel, std::string_view clip) {
    auto* anim = panel ? panel->getComponent<engine::Animation>() : nullptr;
    // The result is also false when the panel is null or play itself reports failure, which lets a
    // caller fall back to hiding the panel directly.
    return anim && anim->play(clip);
}

void ButtonScript::closeChildPanelsLater() {
    // The store panel's close clip sets the delay for every caller, whichever panel is closing.
    // Without that panel, its animation or the clip, the delay is 0.
    auto* anim = StorePanel ? StorePanel->getComponent<engine::Animation>() : nullptr;
    engine::AnimationState* close = anim ? anim->state(kPanelCloseClip) : nullptr;
    invoke(kDeactiveChildMainMenuPanelsName, close ? close->length() : 0);
}

// ---------------------------------------------------------------- music, pause, level end

void ButtonScript::MusicOffFunc() {
    setMusic(false);
}

void ButtonScript::Pause() {
    if (AdsManager::Instance) AdsManager::Instance->HideBanner();
    SoundEffectsHelper::Click();
    setListenerVolume(0);
    Deative_MiniMap();
    // The pause panel has its own text, so the score is copied at the moment of pausing; without a
    // points text it is blanked rather than left with an older score.
    if (ScorePoints* score = ScorePoints::Instance.get(); score && score->PausePointText)
        score->PausePointText->text = score->PointsText ? score->PointsText->text : "";
    Active_PausePanel();
    timeControl().setTimeScale(0);
}

// Volume, map, time scale and panels are set from fixed or stored values, not from anything Pause
// saved, so a call without a pause before it ends in the same state.
void ButtonScript::Resume() {
    if (AdsManager::Instance) AdsManager::Instance->HideRectBanner();
    SoundEffectsHelper::Click();
    // The sound setting decides the volume, so a player who switched sound off keeps silence.
    setListenerVolume(prefs().getInt(pref::kSound1) == 1 ? 0.0f : 1.0f);
    Active_MiniMap();
    timeControl().setTimeScale(1);
    Deactive_PausePanel();
}

void ButtonScript::Retry() {
    SoundEffectsHelper::Click();
    // LoadingPanel is preferred and LoadingPanel2 is used only when the first is unset.
    show(LoadingPanel ? LoadingPanel : LoadingPanel2, true);
    if (ButtonController* hud = ButtonController::Instance.get(); hud && hud->Dog)
        engine().destroy(*hud->Dog);
    timeControl().setTimeScale(1);
    // Reloading by the active name works for whichever mission is running. Preferences survive the
    // reload, so awake applies the stored difficulty again.
    engine().loadScene(engine().activeSceneName());
}

void ButtonScript::NextButton() {
    SoundEffectsHelper::Click();
    if (AdsManager::Instance) AdsManager::Instance->HideRectBanner();
    // Stored before the load is requested, so the number is in place when the menu scene wakes;
    // MainMenu and MainMenuBackButton store 0 under the same key.
    prefs().setInt(pref::kPanelNumber, 4);
    engine().loadScene(scene::kMainMenu);
}

void ButtonScript::MainMenu() {
    SoundEffectsHelper::Click();
    timeControl().setTimeScale(1);
    if (AdsManager::Instance) AdsManager::Instance->HideBanner();
    prefs().setInt(pref::kPanelNumber, 0);
    // BackButtonAccordingToScene sets this flag before loading the same scene; clearing it keeps
    // an earlier back press from affecting this route.
    BackButtonAccordingToScene::EnableSelectLevel = false;
    engine().loadSceneAsync(scene::kMainMenu);
}

void ButtonScript::LevelSelection() {
    SoundEffectsHelper::Click();
    engine().loadSceneAsync(scene::kLevelSelection);
}

void ButtonScript::MainMenuBackButton() {
    prefs().setInt(pref::kPanelNumber, 0);
    prefs().setInt(pref::kLanguageIsSet, 0);
    engine().loadScene(scene::kMainMenu);
}

void ButtonScript::GameOver() {
    // Reached by name kGameOverDelay seconds after GameOverFunc. Unlike Pause, it leaves time
    // running behind the panel.
    show(GameOverPanel, true);
    timeControl().setTimeScale(1);
}

void ButtonScript::PauseForSetting() {
    // Only time stops here: volume, map and pause panels are untouched. With
    // ControlButtonIsPressed set, the time scale keeps its value.
    if (!ControlButtonIsPressed) timeControl().setTimeScale(0);
}

// ---------------------------------------------------------------- settings

void ButtonScript::chooseDifficulty(int level) {
    if (MinimapCanvasGroup) MinimapCanvasGroup->alpha = 1;
    show(DifficultyPanel, false);
    prefs().setInt(pref::kFirstTime, 1);
    // Two keys with nearly the same name: this one is set to 1 whatever was picked, while
    // kDifficultLevel below holds the level 0 to 2 that awake reads.
    prefs().setInt(pref::kDifficultyLevel, 1);
    prefs().setInt(pref::kDifficultLevel, level);
    // The index is not checked; the callers Easy, Medium and Hard pass 0, 1 and 2.
    applyDifficulty(kChosen[level]);
}

void ButtonScript::settingDifficulty(int level) {
    engine::GameObject* buttons[] = {EasyButton.get(), MediumButton.get(), HardButton.get()};
    // All three buttons are listed so that the previous choice loses its red. Unlike
    // chooseDifficulty, this path leaves kFirstTime and kDifficultyLevel alone.
    markChoice(buttons[level], {buttons[0], buttons[1], buttons[2]});
    applyDifficulty(kChosen[level]);
    prefs().setInt(pref::kDifficultLevel, level);
}

void ButtonScript::settingGraphics(int level) {
    // NormalButton alone decides whether labels are coloured; the other two may be null, since
    // markChoice skips them. The level is stored either way.
    if (NormalButton) {
        engine::GameObject* buttons[] = {NormalButton.get(), HighButton.get(), UltraButton.get()};
        markChoice(buttons[level], {buttons[0], buttons[1], buttons[2]});
    }
    prefs().setInt(pref::kGraphicsLevel, level);
}

void ButtonScript::SoundToggleButton(bool state) {
    const bool on = SoundToggleObj ? SoundToggleObj->isOn() : state;
    // Stored inverted, on as 0 and off as 1, to match what awake reads.
    prefs().setInt(pref::kSound1, on ? 0 : 1);
    setListenerVolume(on ? 1.0f : 0.0f);
}

void ButtonScript::MusicToggleButton(bool state) {
    const bool on = MusicToggleObj ? MusicToggleObj->isOn() : state;
    // The choice is stored whether or not the scene has music objects to switch.
    prefs().setInt(pref::kMusic1, on ? 0 : 1);
    setMusic(on);
}

// ---------------------------------------------------------------- menu panels

void ButtonScript::Quit() {
    // Both keys are cleared when the panel opens, before the player has confirmed anything.
    prefs().setInt(pref::kStarta, 0);
    prefs().setInt(pref::kStartApp, 0);
    SoundEffectsHelper::Click();
    show(QuitPanel, true);
}

void ButtonScript::Quit_Yes() {
    SoundEffectsHelper::Click();
    engine().requestQuit();
}

void ButtonScript::Quit_No() {
    // The result is ignored because the delayed call hides the quit panel whether or not a clip
    // played.
    playPanelClip(QuitPanel.get(), kPanelCloseClip);
    closeChildPanelsLater();
    SoundEffectsHelper::Click();
}

void ButtonScript::RateUsMenu() {
    SoundEffectsHelper::Click();
    show(RateUsPanel, true);
}

void ButtonScript::No_RateUs() {
    // Hiding waits only when a clip is really playing; otherwise the panel goes at once.
    if (playPanelClip(RateUsPanel.get(), kPanelCloseClip)) {
        closeChildPanelsLater();
    } else {
        show(RateUsPanel, false);
    }
    SoundEffectsHelper::Click();
}

void ButtonScript::RateUsButton() {
    // Recorded when the page is requested; whether a rating follows is not known here.
    prefs().setInt(pref::kUserRateIt, 1);
    engine().device().openUrl(kRatePage);
    show(RateUsPanel, false);
}

void ButtonScript::SettingMenu() {
    playPanelClip(SettingPanel.get(), kPanelOpenClip);
    SoundEffectsHelper::Click();
    show(SettingPanel, true);
}

void ButtonScript::SettingButton() {
    playPanelClip(SettingPanel.get(), kPanelCloseClip);
    closeChildPanelsLater();
    SoundEffectsHelper::Click();
}

void ButtonScript::SettingButton_MainMenu() {
    show(SettingPanel, true);
}

void ButtonScript::VisitStorePanel() {
    playPanelClip(StorePanel.get(), kPanelOpenClip);
    show(StorePanel, true);
}

void ButtonScript::No_VisitStore() {
    playPanelClip(StorePanel.get(), kPanelCloseClip);
    closeChildPanelsLater();
}

void ButtonScript::Yes_VisitStore() {
    show(StorePanel, false);
    engine().device().openUrl(kMakerPage);
}

void ButtonScript::Quennvale2Add() {
    engine().device().openUrl(kPromotedPage);
}

void ButtonScript::DeactiveChildMainMenuPanels() {
    // Hides all three panels whichever one was closing, so one opened during the delay is hidden
    // as well.
    show(StorePanel, false);
    show(RateUsPanel, false);
    show(QuitPanel, false);
}

void ButtonScript::SnowButton() {
    // The two keys are written as a pair, 1 and 0 here and 0 and 1 in HillButton, so exactly one
    // is set after either choice.
    prefs().setInt(pref::kSnow, 1);
    prefs().setInt(pref::kHill, 0);
}

void ButtonScript::HillButton() {
    prefs().setInt(pref::kSnow, 0);
    prefs().setInt(pref::kHill, 1);
}

}  // namespace game
