#include "shell/MenuManager2.h"

#include "engine/core/Engine.h"
#include "engine/ui/Font.h"
#include "shell/FadeCanvas.h"
#include "shell/Localize.h"

namespace game {

void MenuManager2::reflect(engine::Reflector<MenuManager2>& r) {
    using M = MenuManager2;
    r.method("SetArabic", &M::SetArabic)
        .method("SetChinese", &M::SetChinese)
        .method("SetEnglish", &M::SetEnglish)
        .method("SetFrench", &M::SetFrench)
        .method("SetGerman", &M::SetGerman)
        .method("SetItalian", &M::SetItalian)
        .method("SetJapanese", &M::SetJapanese)
        .method("SetBrazilian", &M::SetBrazilian)
        .method("SetRussian", &M::SetRussian)
        .method("SetSpanish", &M::SetSpanish)
        .method("SetTurkish", &M::SetTurkish)
        .method("DeativeLanguagePanel", &M::DeativeLanguagePanel);
}

void MenuManager2::awake() {
    if (Chinese) {
        SetChinese();
    } else if (Russian) {
        SetRussian();
    } else if (prefs().getInt("LanguageIsSet") == 1) {
        DeativeLanguagePanel();
    }
}

void MenuManager2::SetEnglish() {
    choose(10, true);
}

void MenuManager2::choose(int language, bool pointFilter) {
    prefs().setInt("LanguageIsSet", 1);
    Localize::SetCurrentLanguage(engine(), language);
    if (pointFilter && GameFont) GameFont->setFilter(engine::FilterMode::Point);
    Localize::UpdateLanguage = true;
    DeativeLanguagePanel();
}

void MenuManager2::DeativeLanguagePanel() {
    gameObject().setActive(false);
    if (TextPanel) TextPanel->setActive(true);
    for (engine::GameObject* g = &gameObject(); g; g = g->parent())
        if (auto* fader = g->getComponent<FadeCanvas>()) {
            fader->setEnabled(true);
            break;
        }
}

}  // namespace game
