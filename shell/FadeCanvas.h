// The fader of a menu panel: fades the panel up, holds it, and once asked fades it away and
// opens the next panel (or loads the next scene) by its transition flags.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

class FadeCanvas : public engine::Behaviour<FadeCanvas> {
public:
    /// The level-loading panel's object; its fader loads the mission scene instead of fading.

    float Speed = 1;  ///< alpha units per second (fading up goes twice as fast)
    // Transition flags: the first one set fires when the panel has faded away.
    bool BeforeLoadingToLoading = false;
    bool LoadingToMenu = false;
    bool MenuToLevelSelection = false;
    bool LevelSelectionToWeaponSelection = false;
    bool WeaponSelectionToDogSelection = false;
    bool DogSelectionToLoading = false;
    bool LoadingToLevel = false;
    float time = 0;  ///< the hold before the panel may fade away, counted down by Speed a second
    float defaulttime = 0;
    engine::Ref<engine::CanvasGroup> canvas;
    bool FadeOutBool = true;   ///< still fading up
    bool StartFadeIn = false;  ///< may fade away once the hold is over
    engine::Ref<engine::GameObject> Loading, MainMenu, LevelSelection, WeaponSelection,
        DogSelection, LoadingLevel;
    engine::Color Temp;

    static void reflect(engine::Reflector<FadeCanvas>& r);

    void start() override;
    void update() override;
    /// Back to the first phase: fading up from alpha 0, interactable, hold restored.
    void OriginalState();
    /// Lets the fader of `panel` fade it away once its hold is over; nothing without one.
    static void StartFadeOf(engine::GameObject* panel);

private:
    void setAlpha(float a);
    bool fireTransition();
    bool warnedNoGroup_ = false;
};

}  // namespace game
