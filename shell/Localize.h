// A translated UI text: shows the text of its key in the current language. The language and
// its key-to-text table are class-wide, loaded from one text resource per language.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/ui/Text.h"

namespace engine {
class Engine;
}

namespace game {

class Localize : public engine::Behaviour<Localize> {
public:
    static constexpr std::string_view kResourceFolder = "localization/";
    static constexpr std::string_view kFallbackLanguage = "English";

    /// The language name in use ("English", "Arabic" ...).
    static engine::ClassWide<std::string> currentLanguage;
    /// A copy of currentLanguage; nothing reads it.
    static engine::ClassWide<std::string> curLanguage;
    static engine::ClassWide<bool> currentLanguageHasBeenSet;
    static engine::ClassWide<std::map<std::string, std::string, std::less<>>>
        CurrentLanguageStrings;
    /// The resource text last loaded.
    static engine::ClassWide<std::string> currentLocalizationText;
    /// A reload request for the next fixed step.
    static engine::ClassWide<bool> UpdateLanguage;

    std::string localizationKey;
    engine::Ref<engine::Text> text;

    static void reflect(engine::Reflector<Localize>& r) {
        r.method("UpdateLocale", &Localize::UpdateLocale);
    }

    /// Splits a localisation text into (key, value) lines: lines end at CR LF, LF CR or LF,
    /// empty ones are dropped, each splits at its first tab or '=', key and value are trimmed,
    /// lines without a separator are skipped. Keys come in file order, repeats included.
    static std::vector<std::pair<std::string, std::string>> parse(std::string_view text);
    /// Loads a language by name (falling back to English with a warning).
    static void setCurrentLanguage(engine::Engine& e, std::string_view name);
    /// Sets the language by its number in the platform's language enumeration, stores it in
    /// "locale", saves the store and refreshes every active localised text.
    static void SetCurrentLanguage(engine::Engine& e, int language);
    static std::string GetLocalizedString(std::string_view key);
    /// "locale", read with the device language as the default.
    static int PlayerLanguage(engine::Engine& e);
    static void SetPlayerLanguage(engine::Engine& e, int language);
    /// The enumeration name of a language number; a number without a name gives its digits.
    static std::string languageNameOf(int language);
    /// Turns the two characters backslash and n into line breaks, and shapes Arabic.
    static std::string displayText(std::string_view value);

    void awake() override;
    void fixedUpdate() override;
    void UpdateLocale();
    void UpdateCurrentLanguage();
    std::string LocalizeText(std::string_view key);
};

}  // namespace game
