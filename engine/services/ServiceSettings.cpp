#include "engine/services/ServiceSettings.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace engine::services {

namespace {

// Writes `out` only on an exact match. Callers rely on this when they pass a member directly:
// after a miss it still holds its old value.
template <class E, size_t N>
bool word(std::string_view value, const std::pair<std::string_view, E> (&table)[N], E& out) {
    for (const auto& [name, e] : table)
        if (name == value) {
            out = e;
            return true;
        }
    return false;
}

constexpr std::pair<std::string_view, NetworkSetting> kNetwork[] = {
    {"online", NetworkSetting::Online},
    {"offline", NetworkSetting::Offline},
    {"portal", NetworkSetting::Portal}};
constexpr std::pair<std::string_view, StartSetting> kStart[] = {{"ok", StartSetting::Ok},
                                                                {"fail", StartSetting::Fail},
                                                                {"throw", StartSetting::Throw},
                                                                {"silent", StartSetting::Silent}};
constexpr std::pair<std::string_view, FillSetting> kFill[] = {
    {"ok", FillSetting::Ok}, {"nofill", FillSetting::NoFill}, {"error", FillSetting::Error}};
constexpr std::pair<std::string_view, ShowSetting> kShow[] = {{"ok", ShowSetting::Ok},
                                                              {"fail", ShowSetting::Fail}};
constexpr std::pair<std::string_view, ConsentStatus> kConsent[] = {
    {"notrequired", ConsentStatus::NotRequired},
    {"required", ConsentStatus::Required},
    {"obtained", ConsentStatus::Obtained},
    {"undetermined", ConsentStatus::Undetermined}};
// Mapping to bool lets word() serve flags as well; "true" or "1" is refused.
constexpr std::pair<std::string_view, bool> kYesNo[] = {{"yes", true}, {"no", false}};
constexpr std::pair<std::string_view, ConsentErrorStep> kConsentError[] = {
    {"none", ConsentErrorStep::None},
    {"update", ConsentErrorStep::Update},
    {"load", ConsentErrorStep::Load},
    {"show", ConsentErrorStep::Show}};
constexpr std::pair<std::string_view, bool> kOkFail[] = {{"ok", true}, {"fail", false}};
constexpr std::pair<std::string_view, DependencyStatus> kAnalytics[] = {
    {"available", DependencyStatus::Available},
    {"disabled", DependencyStatus::UnavailableDisabled},
    {"invalid", DependencyStatus::UnavailableInvalid},
    {"missing", DependencyStatus::UnavailableMissing},
    {"permission", DependencyStatus::UnavailablePermission},
    {"update_required", DependencyStatus::UnavailableUpdateRequired},
    {"updating", DependencyStatus::UnavailableUpdating},
    {"other", DependencyStatus::UnavailableOther}};
// Matched against the part of the name after "delay.", not against the value, so a miss is
// reported as an unknown setting.
constexpr std::pair<std::string_view, DelayStep> kSteps[] = {{"check", DelayStep::Check},
                                                             {"start", DelayStep::Start},
                                                             {"load", DelayStep::Load},
                                                             {"consent", DelayStep::Consent},
                                                             {"dependency", DelayStep::Dependency}};

// The whole text must be a number: "2s" stops at the 's' and is refused, as are an empty text and
// one out of double's range such as "1e999".
bool number(std::string_view s, double& out) {
    // from_chars does not take "inf"/"nan" in every library; both count as not finite anyway.
    if (s == "inf" || s == "-inf" || s == "nan") {
        out = s == "nan" ? NAN : (s[0] == '-' ? -INFINITY : INFINITY);
        return true;
    }
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

/// A time in seconds: a negative or non-finite one counts as 0, reported in `why`.
bool seconds(std::string_view value, float& out, std::string* why) {
    double d;
    if (!number(value, d)) return false;
    // isfinite is needed beside the sign test because every ordering comparison with NaN is false,
    // so `d < 0` alone would let it through.
    if (!std::isfinite(d) || d < 0) {
        if (why) *why = "'" + std::string(value) + "' is not a time of 0 s or more; 0 is used";
        d = 0;
    }
    out = float(d);
    return true;
}

}  // namespace

// The format is a direct index into the overrides, so it must lie below kAdFormatCount. An empty
// entry falls back to the plain value at the time of the call.
FillSetting ServiceSettings::fill(AdFormat f) const {
    return fillFor_[size_t(f)].value_or(fill_);
}

ShowSetting ServiceSettings::show(AdFormat f) const {
    return showFor_[size_t(f)].value_or(show_);
}

float ServiceSettings::delay(DelayStep step) const {
    return delayFor_[size_t(step)].value_or(delay_);
}

// Names with a dot are settled entirely inside the first branch; the comparisons after it handle
// plain names only. Each path ends in a stored value, in bad() for a value that does not parse, or
// in unknown().
bool ServiceSettings::set(std::string_view name, std::string_view value, std::string* why) {
    // Cleared first because apply() takes a non-empty reason after success as a value that was
    // adjusted.
    if (why) why->clear();
    // Returns false so that `word(...) || bad(...)` both fills in the reason and gives the result
    // of the call.
    auto bad = [&](std::string_view expected) {
        if (why)
            *why = "'" + std::string(value) + "' is not a value of '" + std::string(name) + "' (" +
                   std::string(expected) + ")";
        return false;
    };
    // NAME.PART settings name a format or a step after the dot.
    std::string_view head = name, part;
    // Splits at the first dot: "fill.app_open" gives "fill" and "app_open", while "fill.a.b" gives
    // the part "a.b", which names no format.
    if (size_t dot = name.find('.'); dot != std::string_view::npos) {
        head = name.substr(0, dot);
        part = name.substr(dot + 1);
    }
    auto unknown = [&] {
        if (why) *why = "unknown setting '" + std::string(name) + "'";
        return false;
    };
    // The search for the dot also catches "fill.", whose part is empty, so it is not taken for
    // plain "fill".
    if (!part.empty() || name.find('.') != std::string_view::npos) {
        if (head == "fill" || head == "show") {
            std::optional<AdFormat> f = formatFromName(part);
            if (!f) return unknown();
            if (head == "fill") {
                // Parsed into a local because the target is an optional; after a bad value the
                // override stays as it was, set or empty.
                FillSetting v;
                if (!word(value, kFill, v)) return bad("ok, nofill or error");
                fillFor_[size_t(*f)] = v;
            } else {
                ShowSetting v;
                if (!word(value, kShow, v)) return bad("ok or fail");
                showFor_[size_t(*f)] = v;
            }
            return true;
        }
        if (head == "delay") {
            DelayStep step;
            if (!word(part, kSteps, step)) return unknown();
            float s;
            // seconds() fills `why` itself when it replaces a time by 0 and still succeeds, so
            // bad() runs only for text that is no number.
            if (!seconds(value, s, why)) return bad("seconds");
            delayFor_[size_t(step)] = s;
            return true;
        }
        return unknown();
    }
    if (name == "network") return word(value, kNetwork, network_) || bad("online, offline, portal");
    if (name == "memory_mb") {
        int mb = 0;
        auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), mb);
        // The end-of-text test refuses "1.5", where parsing stops at the dot, and the error code
        // refuses numbers too large for int. Once a figure is stored, no value brings back the
        // empty state.
        if (ec != std::errc() || ptr != value.data() + value.size() || mb <= 0)
            return bad("a whole number of MB above 0");
        memoryMB_ = mb;
        return true;
    }
    if (name == "start") return word(value, kStart, start_) || bad("ok, fail, throw or silent");
    if (name == "fill") {
        // A bad value returns before the overrides are cleared, so they survive it.
        if (!word(value, kFill, fill_)) return bad("ok, nofill or error");
        fillFor_.fill(std::nullopt);  // a plain setting speaks for every format again
        return true;
    }
    if (name == "show") {
        if (!word(value, kShow, show_)) return bad("ok or fail");
        showFor_.fill(std::nullopt);
        return true;
    }
    if (name == "close_seconds") return seconds(value, closeSeconds_, why) || bad("seconds");
    if (name == "consent")
        return word(value, kConsent, consent_) ||
               bad("notrequired, required, obtained or undetermined");
    if (name == "consent_form") return word(value, kYesNo, consentForm_) || bad("yes or no");
    if (name == "consent_error")
        return word(value, kConsentError, consentError_) || bad("none, update, load or show");
    if (name == "second_init") return word(value, kOkFail, secondInitOk_) || bad("ok or fail");
    if (name == "analytics")
        return word(value, kAnalytics, analytics_) ||
               bad("available, disabled, invalid, missing, permission, update_required, "
                   "updating or other");
    if (name == "delay") {
        if (!seconds(value, delay_, why)) return bad("seconds");
        delayFor_.fill(std::nullopt);
        return true;
    }
    return unknown();
}

bool ServiceSettings::apply(std::string_view name, std::string_view value, Log& log) {
    std::string why;
    // Three outcomes: refused with a reason, accepted with a reason (a time replaced by 0), or
    // accepted silently. The first two are logged.
    bool ok = set(name, value, &why);
    if (!ok)
        log.warning("services: {0}; the setting keeps its value", why);
    else if (!why.empty())
        log.warning("services: {0}", why);
    return ok;
}

void ServiceSettings::read(std::string_view text, Log& log) {
    int lineNo = 0;
    // Each pass takes one line off the front of `text`. The lineNo test only admits a first pass
    // over an empty text, whose single empty line is then skipped.
    while (!text.empty() || lineNo == 0) {
        ++lineNo;
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        // The comment goes before the trimming, so the blanks in front of '#' are trimmed too:
        // "network offline   # note" ends as "network offline".
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        // '\r' counts as blank so that lines ending in "\r\n" parse; left in place, it would
        // become part of the value.
        auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
        while (!line.empty() && blank(line.front()))
            line.remove_prefix(1);
        while (!line.empty() && blank(line.back()))
            line.remove_suffix(1);
        if (line.empty()) continue;
        size_t gap = line.find_first_of(" \t");
        std::string_view name = line.substr(0, gap), value;
        if (gap != std::string_view::npos) {
            value = line.substr(gap);
            while (!value.empty() && blank(value.front()))
                value.remove_prefix(1);
        }
        // A name alone leaves the value empty. An extra word, as in "consent required extra",
        // leaves a blank inside the value, and the line is refused whole instead of being applied
        // in part.
        if (value.empty() || value.find_first_of(" \t") != std::string_view::npos) {
            log.warning("services: line {0}: expected 'NAME VALUE', found '{1}'", lineNo, line);
            continue;
        }
        // The result is ignored so that one bad line does not stop those after it.
        apply(name, value, log);
    }
}

}  // namespace engine::services
