/*
 * Keeps one class-wide language with its key-to-text table and writes translations into Text
 * components. The first instance to wake loads the stored or device language, and later ones reuse
 * the table. SetCurrentLanguage changes the language: it loads the resource, stores the number and
 * refreshes the instances it finds, while the UpdateLanguage flag requests the same at a fixed
 * step. The table holds raw values, which displayText converts when they are shown.
 */
#include "shell/Localize.h"

#include "engine/core/Engine.h"
#include "engine/ui/ArabicShaper.h"
#include "shell/PrefKeys.h"

namespace game {

engine::ClassWide<std::string> Localize::currentLanguage;
engine::ClassWide<std::string> Localize::curLanguage;
engine::ClassWide<bool> Localize::currentLanguageHasBeenSet{false};
engine::ClassWide<std::map<std::string, std::string, std::less<>>> Localize::CurrentLanguageStrings;
engine::ClassWide<std::string> Localize::currentLocalizationText;
engine::ClassWide<bool> Localize::UpdateLanguage{false};

namespace {

std::string_view trim(std::string_view s) {
    const char* ws = " \t\r\n\v\f";
    size_t a = s.find_first_not_of(ws);
    // Without this return, blank input would make substr start at npos and throw.
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(ws);
    return s.substr(a, b - a + 1);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> Localize::parse(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> out;
    auto take = [&](std::string_view line) {
        if (line.empty()) return;
        size_t sep = line.find_first_of("\t=");
        if (sep == std::string_view::npos) return;
        // trim returns views into the caller's text; the pair copies them into strings, so the
        // result can outlive that text.
        out.emplace_back(trim(line.substr(0, sep)), trim(line.substr(sep + 1)));
    };
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR ends a line only when an LF follows it; otherwise it stays part of the line.
        if (text[i] != '\n' && !(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            continue;
        take(text.substr(start, i - start));
        // CR LF and LF CR end a line as one break.
        if (i + 1 < text.size() && (text[i] == '\r' || text[i + 1] == '\r')) ++i;
        start = i + 1;
    }
    // The last line may come without a line break.
    if (start < text.size()) take(text.substr(start));
    return out;
}

void Localize::setCurrentLanguage(engine::Engine& e, std::string_view nameIn) {
    std::string_view name = trim(nameIn);
    if (name.empty()) return;
    currentLanguage = std::string(nameIn);
    std::optional<std::string> res =
        e.resources().loadText(std::string(kResourceFolder) + currentLanguage.get());
    if (!res) {
        e.log().warning("Missing locale '{0}', loading English.", currentLanguage.get());
        // The fallback also replaces the language name, so displayText's test for Arabic matches
        // the table that gets loaded.
        currentLanguage = kFallbackLanguage;
        res = e.resources().loadText(std::string(kResourceFolder) + currentLanguage.get());
    }
    if (!res) {
        e.log().error("Locale Language '{0}' not found!", currentLanguage.get());
        // Returning before the clear below keeps the table last loaded.
        return;
    }
    currentLocalizationText = *res;
    CurrentLanguageStrings->clear();
    for (auto& [key, value] : parse(*res)) {
        // Each key should occur once; a repeat keeps the first and says so.
        if (!CurrentLanguageStrings->emplace(key, value).second)
            e.log().warning("locale '{0}': key '{1}' repeats; the first is kept",
                            currentLanguage.get(), key);
    }
}

std::string Localize::languageNameOf(int language) {
    // Guards the cast: 99, for instance, becomes "99", and without a resource of that name the
    // load falls back to English.
    if (language < 0 || language > int(engine::SystemLanguage::Unknown))
        return std::to_string(language);
    return std::string(engine::languageName(static_cast<engine::SystemLanguage>(language)));
}

void Localize::SetCurrentLanguage(engine::Engine& e, int language) {
    setCurrentLanguage(e, languageNameOf(language));
    curLanguage = currentLanguage.get();
    // Stores the number asked for, not the language that loaded: 23 stays stored even when English
    // stood in for it.
    SetPlayerLanguage(e, language);
    for (Localize* l : e.findObjectsOfType<Localize>())
        l->UpdateLocale();
}

std::string Localize::GetLocalizedString(std::string_view key) {
    // The table's std::less<> comparator lets find take the view without building a string.
    auto it = CurrentLanguageStrings->find(key);
    return it == CurrentLanguageStrings->end() ? std::string() : it->second;
}

int Localize::PlayerLanguage(engine::Engine& e) {
    return e.prefs().getInt(pref::kLocale, int(e.device().language()));
}

void Localize::SetPlayerLanguage(engine::Engine& e, int language) {
    e.prefs().setInt(pref::kLocale, language);
    e.prefs().save();  // the choice must survive a kill right after it
}

std::string Localize::displayText(std::string_view value) {
    std::string s;
    s.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        // A backslash that is the very last character fails the length check and is copied
        // unchanged.
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
            s += '\n';
            ++i;
        } else {
            s += value[i];
        }
    }
    // Shaping comes last, so the shaper receives real line breaks instead of the two-character
    // escape.
    if (currentLanguage.get() == "Arabic") s = engine::ArabicShaper::fix(s, true, true);
    return s;
}

void Localize::awake() {
    text = getComponent<engine::Text>();
    if (!currentLanguageHasBeenSet) {
        currentLanguageHasBeenSet = true;
        SetCurrentLanguage(engine(), PlayerLanguage(engine()));
    }
    // An instance that wakes after the language was loaded gets its text from this call alone.
    UpdateLocale();
}

void Localize::fixedUpdate() {
    if (UpdateLanguage) {
        UpdateCurrentLanguage();
        // The flag is class-wide, so the first instance to run its fixed step reloads for the
        // others, which then find it clear.
        UpdateLanguage = false;
    }
}

void Localize::UpdateCurrentLanguage() {
    SetCurrentLanguage(engine(), PlayerLanguage(engine()));
    UpdateLocale();
}

void Localize::UpdateLocale() {
    if (!text || localizationKey.empty()) return;
    auto it = CurrentLanguageStrings->find(localizationKey);
    if (it == CurrentLanguageStrings->end()) return;
    text->text = displayText(it->second);
}

std::string Localize::LocalizeText(std::string_view key) {
    curLanguage = currentLanguage.get();
    // The key is replaced before the lookup, so later refreshes use it even if this call finds no
    // entry.
    localizationKey = std::string(key);
    text = getComponent<engine::Text>();
    if (localizationKey.empty()) return "EMPTY STRING";
    auto it = CurrentLanguageStrings->find(localizationKey);
    if (it == CurrentLanguageStrings->end()) return text ? text->text : std::string();
    std::string shown = displayText(it->second);
    if (text) text->text = shown;
    return shown;
}

}  // namespace game
