/*
 * Each handler here reads its stored preference, works out the opposite state, applies it to the
 * scene objects that are assigned and writes it back. The preferences are the only lasting state;
 * `first` only keeps the wake's own toggle change from counting as a press.
 */
#include "shell/SettingScript.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "shell/PrefKeys.h"
#include "shell/ShellNames.h"

namespace game {

void SettingScript::reflect(engine::Reflector<SettingScript>& r) {
    r.method(kFirstFalseName, &SettingScript::FirstFalse)
        .method("AutoTarget", &SettingScript::AutoTarget)
        .method("Sound", &SettingScript::Sound)
        .method("Music", &SettingScript::Music)
        .method(method::kTwoShootFunc, &SettingScript::TwoShootFunc);
}

void SettingScript::awake() {
    // Must be set before setIsOn, whose change can reach AutoTarget. If no change arrives, the
    // delayed FirstFalse clears it, so the player's first press still counts.
    first = true;
    const bool on = prefs().getInt(pref::kAutoTarget) != 0;
    prefs().setInt(pref::kAutoTarget, on ? 1 : 0);
    if (AutoTargetButton) AutoTargetButton->setIsOn(on);
    invoke(kFirstFalseName, kFirstPassSeconds);
}

void SettingScript::AutoTarget() {
    if (first) {
        first = false;  // the wake's own change is not the player's
        return;
    }
    prefs().setInt(pref::kAutoTarget, prefs().getInt(pref::kAutoTarget) == 0 ? 1 : 0);
}

void SettingScript::Sound() {
    const int sound = prefs().getInt(pref::kSound);
    // An unset 0 counts as off like 2, so the first press turns sound on: 0 or 2 becomes 1, and 1
    // becomes 2.
    const bool turnOff = sound != 0 && sound != 2;
    if (auto* l = AudioListenerGameObject
                      ? AudioListenerGameObject->getComponent<engine::AudioListener>()
                      : nullptr)
        l->setEnabled(!turnOff);
    prefs().setInt(pref::kSound, turnOff ? 2 : 1);
}

void SettingScript::Music() {
    const int music = prefs().getInt(pref::kMusic);
    const bool turnOff = music != 0 && music != 2;
    prefs().setInt(pref::kMusic, turnOff ? 2 : 1);
    for (auto* g : {&BikeSound, &JeepSound, &TruckSound})
        if (*g) (*g)->setActive(!turnOff);
}

void SettingScript::TwoShootFunc() {
    const int v = prefs().getInt(pref::kTwoShoot);
    // Unset 0 behaves as 1: the button appears and 2 is stored; the next press hides it and stores
    // 1.
    const bool showFire = v == 0 || v == 1;
    if (FireButton) FireButton->setActive(showFire);
    prefs().setInt(pref::kTwoShoot, showFire ? 2 : 1);
}

}  // namespace game
