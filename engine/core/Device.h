// Facts about the device the game runs on, and the few things it asks of the platform:
// the language, memory, platform name, opening a web address.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class Log;

/// The platform's language enumeration; the numbers are stored in preferences.
enum class SystemLanguage {
    Afrikaans = 0,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown
};

/// The enumerator's name ("English"); "Unknown" for values outside the enumeration.
std::string_view languageName(SystemLanguage lang);
/// The language of a locale string such as "de_DE.UTF-8"; "C" and "POSIX" are English,
/// anything unlisted Unknown.
SystemLanguage languageFromLocale(std::string_view locale);

class Device {
public:
    explicit Device(Log& log) : log_(log) {}

    /// From LC_ALL, else LC_MESSAGES, else LANG; English when none is set.
    SystemLanguage language() const;
    /// The machine's memory in MB, or the figure set with setSystemMemoryMB.
    int systemMemoryMB() const;
    /// Makes systemMemoryMB report `mb` (the services' `memory_mb` setting); 0 or less: the
    /// machine's again.
    void setSystemMemoryMB(int mb) { memoryOverrideMB_ = mb; }
    std::string platform() const;  ///< "Linux"
    bool isDebugBuild() const;
    /// Logs the address and hands an http(s) address to the desktop's opener when there is
    /// one; other schemes are refused. Never goes through a shell.
    bool openUrl(std::string_view url) const;

private:
    Log& log_;
    int memoryOverrideMB_ = 0;
};

}  // namespace engine
