/*
 * Turns a language button into a stored choice, a reload of the localised texts and the closing of
 * the chooser. The setters hand a language number to choose, which does these in that order. On
 * waking, a preset flag makes the choice at once, while a choice remembered from before just
 * closes the chooser.
 */
#include "shell/MenuManager2.h"

#include "engine/core/Engine.h"
#include "engine/ui/Font.h"
#include "shell/FadeCanvas.h"
#include "shell/Localize.h"
#include "shell/PrefKeys.h"
#include "shell/ShellNames.h"

namespace game {

void MenuManager2::reflect(engine::Reflector<MenuManager2>& r) {
    using M = MenuManager2;
    r.method(method::kSetArabic, &M::SetArabic)
        .method(method::kSetChinese, &M::SetChinese)
        .method(method::kSetEnglish, &M::SetEnglish)
        .method(method::kSetFrench, &M::SetFrench)
        .method(method::kSetGerman, &M::SetGerman)
        .method(method::kSetItalian, &M::SetItalian)
        .method(method::kSetJapanese, &M::SetJapanese)
        .method(method::kSetBrazilian, &M::SetBrazilian)
        .method(method::kSetRussian, &M::SetRussian)
        .method(method::kSetSpanish, &M::SetSpanish)
        .method(method::kSetTurkish, &M::SetTurkish)
        .method("DeativeLanguagePanel", &M::DeativeLanguagePanel);
}

void MenuManager2::awake() {
    // Either flag overrides a remembered choice, and Chinese wins if both are set.
    if (Chinese) {
        SetChinese();
    } else if (Russian) {
        SetRussian();
    } else if (prefs().getInt(pref::kLanguageIsSet) == 1) {
        DeativeLanguagePanel();
    }
}

void MenuManager2::SetEnglish() {
    choose(10, true);
}

void MenuManager2::choose(int language, bool pointFilter) {
    prefs().setInt(pref::kLanguageIsSet, 1);
    Localize::SetCurrentLanguage(engine(), language);
    if (pointFilter && GameFont) GameFont->setFilter(engine::FilterMode::Point);
    // The call above has already stored the number, so the reload requested here reads the new
    // language.
    Localize::UpdateLanguage = true;
    DeativeLanguagePanel();
}

void MenuManager2::DeativeLanguagePanel() {
    gameObject().setActive(false);
    if (TextPanel) TextPanel->setActive(true);
    // The climb starts at the chooser itself and stops at the first FadeCanvas; if there is none,
    // nothing is switched on.
    for (engine::GameObject* g = &gameObject(); g; g = g->parent())
        if (auto* fader = g->getComponent<FadeCanvas>()) {
            fader->setEnabled(true);
            break;
        }
}

}  // namespace game
