/*
 * Reports facts about the machine and hands web addresses to the desktop. For the language, an
 * environment variable gives a locale string, its leading letters are matched against kCodes, and
 * the resulting SystemLanguage can be turned into a name by its position in kLanguageNames. What
 * can't be determined comes back as a fallback value (English, Unknown or 0), not as an error.
 * openUrl alone starts another process and writes to the log.
 */
#include "engine/core/Device.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/core/Log.h"

// POSIX leaves this declaration to the program. openUrl passes it on, so the opener gets the same
// DISPLAY or WAYLAND_DISPLAY that was checked there.
extern char** environ;

namespace engine {

namespace {
// Indexed by the value of SystemLanguage, so the order must match the enum: a name put in the
// middle shifts all later ones. With the size spelled out, one name too many fails to compile, but
// one too few leaves an empty name at the end.
constexpr std::array<std::string_view, 43> kLanguageNames = {"Afrikaans",
                                                             "Arabic",
                                                             "Basque",
                                                             "Belarusian",
                                                             "Bulgarian",
                                                             "Catalan",
                                                             "Chinese",
                                                             "Czech",
                                                             "Danish",
                                                             "Dutch",
                                                             "English",
                                                             "Estonian",
                                                             "Faroese",
                                                             "Finnish",
                                                             "French",
                                                             "German",
                                                             "Greek",
                                                             "Hebrew",
                                                             "Hungarian",
                                                             "Icelandic",
                                                             "Indonesian",
                                                             "Italian",
                                                             "Japanese",
                                                             "Korean",
                                                             "Latvian",
                                                             "Lithuanian",
                                                             "Norwegian",
                                                             "Polish",
                                                             "Portuguese",
                                                             "Romanian",
                                                             "Russian",
                                                             "SerboCroatian",
                                                             "Slovak",
                                                             "Slovenian",
                                                             "Spanish",
                                                             "Swedish",
                                                             "Thai",
                                                             "Turkish",
                                                             "Ukrainian",
                                                             "Vietnamese",
                                                             "ChineseSimplified",
                                                             "ChineseTraditional",
                                                             "Unknown"};

// ISO 639 codes of the locale strings the platform reports.
constexpr std::pair<std::string_view, SystemLanguage> kCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},       {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},       {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian},     {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},     {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},       {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};
}  // namespace

std::string_view languageName(SystemLanguage lang) {
    auto i = static_cast<size_t>(lang);
    // A value past the table gives "Unknown"; a negative one would turn into a huge size_t and
    // fail the same test.
    return i < kLanguageNames.size() ? kLanguageNames[i] : "Unknown";
}

SystemLanguage languageFromLocale(std::string_view locale) {
    // The "C" and "POSIX" locales name no language and count as English, with or without a
    // charset. Without this test "C.UTF-8" would be cut to "c", match no code and give Unknown.
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.") ||
        locale.starts_with("POSIX."))
        return SystemLanguage::English;
    std::string code;
    for (char c : locale) {
        // Stops at the first non-letter: "pt_BR.UTF-8" gives "pt", and "DE" gives "de". The cast
        // matters because isalpha is undefined for negative char values.
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += char(std::tolower(static_cast<unsigned char>(c)));
    }
    // The whole code has to match, so "fil" is not taken for "fi". The region is already gone:
    // "zh_TW" gives Chinese, never ChineseTraditional.
    for (const auto& [iso, lang] : kCodes)
        if (code == iso) return lang;
    return SystemLanguage::Unknown;
}

SystemLanguage Device::language() const {
    // In the POSIX order of precedence. An empty variable counts as unset, so LC_ALL="" with
    // LANG="de_DE.UTF-8" gives German. The first one with a value decides, even if its language is
    // Unknown.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return languageFromLocale(v);
    return SystemLanguage::English;
}

int Device::systemMemoryMB() const {
    // A positive override replaces the measured size; 0 or less means ask the system.
    if (memoryOverrideMB_ > 0) return memoryOverrideMB_;
    long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 when it has no answer; callers get 0 for an unknown size.
    if (pages <= 0 || size <= 0) return 0;
    // Widened before multiplying, as the byte count can exceed a 32-bit long. 2097152 pages of
    // 4096 bytes give 8192 MB; a part of a megabyte is dropped.
    return int((static_cast<long long>(pages) * size) / (1024 * 1024));
}

std::string Device::platform() const {
    return "Linux";
}

bool Device::isDebugBuild() const {
#ifdef NDEBUG
    // Fixed by the flags this source is compiled with; NDEBUG is also the macro that removes
    // assert().
    return false;
#else
    return true;
#endif
}

// True means the address was accepted, not that a browser showed it: a missing desktop or a failed
// start also returns true.
bool Device::openUrl(std::string_view url) const {
    if (!(url.starts_with("https://") || url.starts_with("http://")) ||
        url.find_first_of(" \t\r\n\"'`") != std::string_view::npos) {
        log_.warning("address '{0}' refused: only plain http(s) addresses are opened", url);
        return false;
    }
    log_.info("open address {0}", url);
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(display && *display) && !(wayland && *wayland)) return true;  // no desktop to ask
    // A string_view need not end in a null character and argv wants writable strings, hence the
    // copy. It must live until the spawn call.
    std::string arg(url);
    // The address is a single argument and no shell parses it; the null pointer ends the list.
    char* argv[] = {const_cast<char*>("xdg-open"), arg.data(), nullptr};
    pid_t pid = 0;
    // Looks the opener up in PATH. Failure comes back as a nonzero error number, and then there is
    // no child to wait for.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return true;
    // The opener forks and returns at once; reap it so it leaves no zombie.
    int status = 0;
    // Blocks until the child exits; its status is not read.
    waitpid(pid, &status, 0);
    return true;
}

}  // namespace engine
