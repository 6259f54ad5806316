// The in-mission HUD: the handlers the scene binds to its run/walk, bomb-blast, earn, slow-time,
// settings and weapon buttons, and the widgets other parts of the game write (health bar,
// ammunition read-outs, pickup text, work bar, bomb beam and timer, earn buttons).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/ui/Sprite.h"

namespace game {

class ButtonController : public engine::Behaviour<ButtonController> {
public:
    static constexpr float kBlastReach = 20;       ///< units: soldiers killed by a bomb
    static constexpr float kBlastAlertRange = 20;  ///< units: soldiers alerted by each victim
    static constexpr float kCloseReach = 5;        ///< units: the player is hurt, others die
    static constexpr float kCloseAlertRange = 40;  ///< units: alerted by a victim that close
    static constexpr float kBlastDamage = 100;     ///< to a player within kCloseReach
    static constexpr float kBarGain = 0.5f;        ///< mission bar fill per earn-health press
    static constexpr float kHealthGain = 50;       ///< hit points per earn-health press
    static constexpr float kTextureDelay = 1;      ///< s before the settings button's picture
    /// The scene whose earn-health button heals the player even with a mission bar.
    static constexpr std::string_view kHealScene = "Env-3";
    static constexpr std::string_view kSettingOn = "SettingOn";  ///< the panel's clips
    static constexpr std::string_view kSettingOf = "SettingOf";

    // Handler names the scene binds.
    static constexpr const char* kRunButtonName = "RunButton";
    static constexpr const char* kBlastBombName = "BlastBomb";
    static constexpr const char* kGainHealthButtonName = "GainHealthButton";
    static constexpr const char* kEarnBarFuncName = "EarnBarFunc";
    static constexpr const char* kEarnBarIncreaseFuncName = "EarnBarIncreaseFunc";
    static constexpr const char* kEarnTimeButtonName = "EarnTimeButton";
    static constexpr const char* kTimeButtonName = "TimeButton";
    static constexpr const char* kSettingSliderName = "SettingSlider";
    static constexpr const char* kClickTextureFuncName = "ClickTextureFunc";
    static constexpr const char* kDefaultTextureFuncName = "DefaultTextureFunc";

    /// Set by the next-weapon, previous-weapon and pick-up buttons; nothing reads them.
    static engine::ClassWide<bool> NextWeapon, PrevWeapon, PickUpWeapon;
    static engine::ClassWide<engine::Ref<ButtonController>> Instance;

    // The HUD's own controls.
    engine::Sprite DefaultTexture, ClickTexture;          ///< the settings button closed / open
    engine::Ref<engine::GameObject> SettingSliderButton;  ///< image: the settings button
    engine::Ref<engine::GameObject> SettingPanel;      ///< with the clips "SettingOn", "SettingOf"
    engine::Ref<engine::GameObject> EarnBarButtonObj;  ///< restores the mission bar
    engine::Ref<engine::GameObject> EarnHealthButtonObj;  ///< heals the protected or the player
    engine::Ref<engine::GameObject> EarnTimeButtonObj;
    engine::Ref<engine::GameObject> BombBlastButtonObj;
    /// Child 0 a text with the slow-time uses left (an integer), child 1 an image.
    engine::Ref<engine::GameObject> TimeButtonObj;
    engine::Ref<engine::GameObject> RunButtonObj;  ///< image of the run/walk button
    bool TimeSlow = false;               ///< slow time in effect: the uses are not counted
    bool TImeSlowButtonPressed = false;  ///< a use was counted; nothing reads it
    std::vector<engine::Ref<engine::GameObject>> Bombs;  ///< what the blast button detonates
    engine::Sprite RunTexture, WalkTexture;              ///< shown while walking / while running
    bool Running = false;                                ///< nothing reads it

    // Widgets other parts write.
    engine::Ref<engine::GameObject> HealthbarObj;     ///< slider: the player's hit points
    engine::Ref<engine::GameObject> PickUpText;       ///< text: the last pickup message
    engine::Ref<engine::GameObject> PlantingBombBar;  ///< image: bomb, hacking or healing work
    engine::Ref<engine::GameObject> BombBeemObj;      ///< the bomb site's beam marker
    engine::Ref<engine::GameObject> AmmoObj;          ///< slider: clip plus reserve rounds
    engine::Ref<engine::GameObject> RemainingBullets, CurrentBullets, GernadeText;  ///< texts
    engine::Ref<engine::GameObject> BombRemainingTime;  ///< text: the time bomb's seconds left
    engine::Ref<engine::GameObject> Dog;                ///< the mission's dog companion

    static void reflect(engine::Reflector<ButtonController>& r);

    void awake() override;
    /// Runs RunButton unless the player already runs.
    void start() override;

    /// Run/walk: the walker's run and the input's run hold switched together, so that the
    /// rig's own run/walk control and this one agree on the mode.
    void RunButton();
    /// Detonates every active bomb of Bombs, then hides the blast button.
    void BlastBomb();
    /// Fills the mission bar, or heals the player (without a bar, or in "Env-3").
    void GainHealthButton();
    void EarnBarFunc();
    void EarnBarIncreaseFunc() { EarnBarFunc(); }
    void EarnTimeButton();
    /// Counts one slow-time use on the button's text.
    void TimeButton();
    /// Advances the tutorial's settings steps and opens or closes the settings panel.
    void SettingSlider();
    void ClickTextureFunc();
    void DefaultTextureFunc();
    void NextButton() { NextWeapon = true; }
    void PreviousButton() { PrevWeapon = true; }
    void PickUpWeaponButton() { PickUpWeapon = true; }
    void ShowInterstitial_Ad();
    // Bound by scenes; they do nothing.
    void ActiveAutoTarget() {}
    void DeactiveAutoTarget() {}
    void RewardVideo(const std::string&) {}
    void ZoomButton() {}
    void RestartButton() {}
    void JumpButton() {}
    void TimeSlowFunction() {}
    void EndTimeSlowFunction() {}
    void SecondGunButton() {}
    void WalkToRun() {}
    void GetUpButton() {}
    void RunToWalk() {}

private:
    bool running() const;  ///< the run/walk mode: the input's run hold
    void detonate(engine::GameObject& bomb);
    void showTexture(const engine::Sprite& sprite);
};

}  // namespace game
