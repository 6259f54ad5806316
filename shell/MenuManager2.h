// The first-run language chooser: eleven language buttons; it stays open until a language
// is chosen, then closes and lets the panel around it fade on.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"

namespace engine {
class Font;
}

namespace game {

class MenuManager2 : public engine::Behaviour<MenuManager2> {
public:
    std::shared_ptr<engine::Font> GameFont;     ///< its texture filter turns to point for English
    engine::Ref<engine::GameObject> TextPanel;  ///< shown when the chooser closes
    bool Chinese = false, Russian = false;      ///< choose that language at once on waking

    static void reflect(engine::Reflector<MenuManager2>& r);

    void awake() override;

    void SetArabic() { choose(1); }
    void SetChinese() { choose(6); }
    void SetEnglish();
    void SetFrench() { choose(14); }
    void SetGerman() { choose(15); }
    void SetItalian() { choose(21); }
    void SetJapanese() { choose(22); }
    void SetBrazilian() { choose(28); }
    void SetRussian() { choose(30); }
    void SetSpanish() { choose(34); }
    void SetTurkish() { choose(37); }
    /// Closes the chooser: hides it, shows TextPanel and switches on the nearest fader.
    void DeativeLanguagePanel();

private:
    void choose(int language, bool pointFilter = false);
};

}  // namespace game
