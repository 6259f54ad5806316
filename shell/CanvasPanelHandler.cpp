/*
 * Keeps one scene's menu panels in step by switching their objects on and off. On waking it
 * publishes itself as Instance, closes five panels and opens the one chosen by the stored panel
 * number. After that the button methods, registered by name in reflect, each hide one panel and
 * show another or load a scene. Panels with a FadeCanvas also need their fader reset when they are
 * reopened, since it keeps its phase while hidden. Unbound panels are skipped throughout.
 */
#include "shell/CanvasPanelHandler.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "shell/FadeCanvas.h"
#include "shell/PrefKeys.h"
#include "shell/ShellNames.h"
#include "shell/SoundEffectsHelper.h"

namespace game {

engine::ClassWide<engine::Ref<CanvasPanelHandler>> CanvasPanelHandler::Instance;

namespace {
void show(engine::Ref<engine::GameObject>& panel, bool on) {
    if (panel) panel->setActive(on);
}
// Puts the panel's fader back to fading up from alpha 0; a null panel or one without a fader is
// left alone.
void resetFader(engine::Ref<engine::GameObject>& panel) {
    if (auto* f = panel ? panel->getComponent<FadeCanvas>() : nullptr) f->OriginalState();
}
}  // namespace

void CanvasPanelHandler::reflect(engine::Reflector<CanvasPanelHandler>& r) {
    r.method(method::kPlayButton, &CanvasPanelHandler::PlayButton)
        .method(kMainMenuFadeName, &CanvasPanelHandler::MainMenuFade)
        .method("LocalizationToMainMenu", &CanvasPanelHandler::LocalizationToMainMenu)
        .method("MainMenuToLocalization", &CanvasPanelHandler::MainMenuToLocalization)
        .method("Mode", &CanvasPanelHandler::Mode)
        .method("CityLevel", &CanvasPanelHandler::CityLevel)
        .method("ZooLevel", &CanvasPanelHandler::ZooLevel)
        .method("Mode_Back", &CanvasPanelHandler::Mode_Back)
        .method(method::kWeaponSelection_Back, &CanvasPanelHandler::WeaponSelection_Back)
        .method(method::kLevelSelection_Back, &CanvasPanelHandler::LevelSelection_Back)
        .method("CharacterSelection_SelectButton",
                &CanvasPanelHandler::CharacterSelection_SelectButton)
        .method("FreeModeLevel_Back", &CanvasPanelHandler::FreeModeLevel_Back)
        .method("BackPrimaryWeapon", &CanvasPanelHandler::BackPrimaryWeapon)
        .method("MountainLevel", &CanvasPanelHandler::MountainLevel)
        .method("FreeMode", &CanvasPanelHandler::FreeMode)
        .method("ButtonsOffAnimation", &CanvasPanelHandler::ButtonsOffAnimation);
}

void CanvasPanelHandler::awake() {
    if (auto* audio = engine().system<engine::AudioSystem>()) audio->setListenerVolume(1);
    Instance = this;
    // Closing comes before the switch, otherwise the chosen panel would be hidden again. The free
    // mode, zoo and mountain panels are not in this list, so they keep the state the scene gave
    // them.
    for (auto* panel :
         {&LoadingPanel, &MainMenuPanel, &WeaponSelection, &LevelSelection, &DogSelection})
        show(*panel, false);
    // A missing key reads as 0 and opens the loading panel, while 3 has no case and opens nothing.
    switch (prefs().getInt(pref::kPanelNumber)) {
        case 0:
            show(LoadingPanel, true);
            break;
        case 1:
            show(MainMenuPanel, true);
            break;
        case 2:
            show(FreeAndLevel_WeaponSelection, true);
            break;
        case 4:
            show(LevelSelection, true);
            break;
        case 5:
            show(ModeLevel_Zoo, true);
            break;
        case 6:
            show(ModeLevel_Mountain, true);
            break;
        default:
            break;  // any other value opens nothing
    }
}

void CanvasPanelHandler::PlayButton() {
    SoundEffectsHelper::Click();
    // A delay of 0 still defers the call to the next call pass, so the panels do not change inside
    // the button press.
    invoke(kMainMenuFadeName, 0);
}

void CanvasPanelHandler::MainMenuFade() {
    // The main menu is not hidden here: its fader lowers it over the next frames while the level
    // selection is already active beneath or above it.
    FadeCanvas::StartFadeOf(MainMenuPanel.get());
    show(LevelSelection, true);
}

void CanvasPanelHandler::LocalizationToMainMenu() {
    SoundEffectsHelper::Click();
    show(LocalizationPanel, false);
    show(MainMenuPanel, true);
}

void CanvasPanelHandler::MainMenuToLocalization() {
    SoundEffectsHelper::Click();
    show(LocalizationPanel, true);
    show(MainMenuPanel, false);
}

void CanvasPanelHandler::Mode() {
    SoundEffectsHelper::Click();
    show(FreeAndLevel_WeaponSelection, false);
    show(WeaponSelection, true);
}

void CanvasPanelHandler::CityLevel() {
    SoundEffectsHelper::Click();
    prefs().setInt(pref::kModeSelected, 1);
    show(WeaponSelection, false);
    show(LevelSelection, true);
}

void CanvasPanelHandler::ZooLevel() {
    SoundEffectsHelper::Click();
    // Unless the stored value is exactly 1, the press ends here, with the selected mode and both
    // panels unchanged.
    if (prefs().getInt(pref::kZooEnv) != 1) return;
    prefs().setInt(pref::kModeSelected, 2);
    show(WeaponSelection, false);
    show(ModeLevel_Zoo, true);
}

void CanvasPanelHandler::Mode_Back() {
    SoundEffectsHelper::Click();
    show(LevelSelection, true);
    show(WeaponSelection, false);
    // Resetting both faders clears any pending fade away, so neither panel starts vanishing by
    // itself when next shown.
    resetFader(LevelSelection);
    resetFader(WeaponSelection);
}

void CanvasPanelHandler::WeaponSelection_Back() {
    SoundEffectsHelper::Click();
    show(LevelSelection, true);
    show(WeaponSelection, false);
    if (auto* f = LevelSelection ? LevelSelection->getComponent<FadeCanvas>() : nullptr) {
        f->OriginalState();
        // The fader consumes this flag when it fires, and OriginalState does not restore it.
        // Setting it again lets the next fade away of the level selection open the weapon
        // selection once more.
        f->LevelSelectionToWeaponSelection = true;
    }
    resetFader(WeaponSelection);
}

void CanvasPanelHandler::LevelSelection_Back() {
    SoundEffectsHelper::Click();
    show(MainMenuPanel, true);
    show(LevelSelection, false);
    // The main menu was asked to fade by MainMenuFade; without this reset it would come back still
    // fading or already transparent and not interactable.
    resetFader(MainMenuPanel);
    resetFader(LevelSelection);
}

void CanvasPanelHandler::CharacterSelection_SelectButton() {
    SoundEffectsHelper::Click();
    show(WeaponSelection, false);
    // The loading panel is shown before the scene is requested, so it is up while the request is
    // pending.
    show(DifficultyLevelLoading, true);
    engine().loadScene(scene::kLevel);
}

void CanvasPanelHandler::FreeModeLevel_Back() {
    SoundEffectsHelper::Click();
    engine().loadSceneAsync(scene::kSelection);
}

void CanvasPanelHandler::BackPrimaryWeapon() {
    show(SecondaryWeapon, false);
    show(PrimaryWeapon, true);
}

}  // namespace game
