// The names of the services' enumerations, as settings, logs and tests spell them.
#include <array>

#include "engine/services/AdTypes.h"
#include "engine/services/Analytics.h"
#include "engine/services/Consent.h"
#include "engine/services/Reachability.h"
#include "engine/services/SecondAdSdk.h"

namespace engine::services {

namespace {
// Uses the enumerator's value as the index, so each table must list its names in declaration
// order, starting at 0: LoadError::NoFill has the value 4 and picks the fifth name. A value beyond
// the table gives "?", and so does a negative one, because the cast to size_t makes it huge. The
// views returned point at string literals and stay valid for the whole run.
template <class E, size_t N>
std::string_view pick(const std::array<std::string_view, N>& names, E e) {
    size_t i = size_t(e);
    return i < N ? names[i] : std::string_view("?");
}
// Read in both directions, by formatName and formatFromName, so renaming an entry also changes the
// setting names that ServiceSettings::set accepts after "fill." and "show.".
constexpr std::array<std::string_view, kAdFormatCount> kFormats = {
    "banner",         "smart_banner",          "rect_banner", "interstitial",
    "rewarded",       "rewarded_interstitial", "app_open",    "second_interstitial",
    "second_rewarded"};
}  // namespace

std::string_view formatName(AdFormat f) {
    return pick(kFormats, f);
}

// Compares whole names with case, so "Banner" finds nothing while "second_rewarded" matches index
// 8 and becomes AdFormat(8). "?" is not in the table, so the fallback text of formatName cannot be
// read back.
std::optional<AdFormat> formatFromName(std::string_view name) {
    for (size_t i = 0; i < kFormats.size(); ++i)
        if (kFormats[i] == name) return AdFormat(i);
    return std::nullopt;
}

std::string_view positionName(AdPosition p) {
    static constexpr std::array<std::string_view, 7> names = {
        "Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"};
    return pick(names, p);
}

// With no table behind it, a value other than Foreground reads as "Background", never as "?".
std::string_view appStateName(AppState s) {
    return s == AppState::Foreground ? "Foreground" : "Background";
}

std::string_view consentStatusName(ConsentStatus s) {
    static constexpr std::array<std::string_view, 4> names = {"undetermined", "notrequired",
                                                              "required", "obtained"};
    return pick(names, s);
}

std::string_view reachabilityName(ReachabilityStatus s) {
    static constexpr std::array<std::string_view, 4> names = {"PendingCheck", "NoDnsConnection",
                                                              "WalledGarden", "Connected"};
    return pick(names, s);
}

std::string_view networkReachabilityName(NetworkReachability r) {
    static constexpr std::array<std::string_view, 3> names = {
        "NotReachable", "ReachableViaCarrierDataNetwork", "ReachableViaLocalAreaNetwork"};
    return pick(names, r);
}

std::string_view dependencyStatusName(DependencyStatus s) {
    static constexpr std::array<std::string_view, 8> names = {
        "available",  "disabled",        "invalid",  "missing",
        "permission", "update_required", "updating", "other"};
    return pick(names, s);
}

std::string_view errorName(InitializationError e) {
    static constexpr std::array<std::string_view, 4> names = {
        "Unknown", "InternalError", "InvalidArgument", "AdBlockerDetected"};
    return pick(names, e);
}

// The three errorName overloads need tables of their own because the enumerations number the same
// word differently: InvalidArgument is 2 in InitializationError but 3 here and in ShowError.
std::string_view errorName(LoadError e) {
    static constexpr std::array<std::string_view, 6> names = {
        "Unknown", "InitializeFailed", "Internal", "InvalidArgument", "NoFill", "Timeout"};
    return pick(names, e);
}

std::string_view errorName(ShowError e) {
    static constexpr std::array<std::string_view, 8> names = {
        "NotInitialized", "NotReady",       "VideoPlayerError", "InvalidArgument",
        "NoConnection",   "AlreadyShowing", "InternalError",    "Timeout"};
    return pick(names, e);
}

// "Unknown" is a state of its own with the value 2; a value outside the enumeration gives "?"
// instead.
std::string_view completionName(ShowCompletionState s) {
    static constexpr std::array<std::string_view, 3> names = {"Skipped", "Completed", "Unknown"};
    return pick(names, s);
}

}  // namespace engine::services
