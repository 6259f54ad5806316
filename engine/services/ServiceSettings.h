// How the local stand-ins of the platform services behave: `NAME VALUE` settings read from a
// file (--services) and changed mid-run (the script verb `service`). An unknown name or a bad
// value is a log line and changes nothing.
//
//   network        online | offline | portal         (offline: every load of both SDKs fails)
//   memory_mb      N                                  (the figure Device reports; the machine's)
//   start          ok | fail | throw | silent         (the first SDK's start; silent: never ends)
//   fill[.FORMAT]  ok | nofill | error                (a load's outcome; FORMAT: formatName())
//   show[.FORMAT]  ok | fail
//   close_seconds  S                                  (0: a shown ad waits for "Close")
//   consent        notrequired | required | obtained | undetermined
//   consent_form   yes | no
//   consent_error  none | update | load | show
//   second_init    ok | fail
//   analytics      available | disabled | invalid | missing | permission | update_required |
//                  updating | other
//   delay[.STEP]   S (0.5)                            (STEP: check, start, load, consent,
//                                                      dependency)
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/AdTypes.h"
#include "engine/services/Analytics.h"
#include "engine/services/Consent.h"

namespace engine {
class Log;
}

namespace engine::services {

enum class NetworkSetting { Online, Offline, Portal };
enum class StartSetting { Ok, Fail, Throw, Silent };
enum class FillSetting { Ok, NoFill, Error };
enum class ShowSetting { Ok, Fail };
/// Which consent step ends in an error.
enum class ConsentErrorStep { None, Update, Load, Show };
/// The steps that take `delay` seconds.
enum class DelayStep { Check, Start, Load, Consent, Dependency };
inline constexpr int kDelayStepCount = 5;

class ServiceSettings {
public:
    static constexpr float kDefaultDelay = 0.5f;  ///< s of unscaled time

    NetworkSetting network() const { return network_; }
    /// The memory Device should report, in MB; empty: the machine's.
    std::optional<int> memoryMB() const { return memoryMB_; }
    StartSetting start() const { return start_; }
    FillSetting fill(AdFormat f) const;
    ShowSetting show(AdFormat f) const;
    float closeSeconds() const { return closeSeconds_; }
    ConsentStatus consent() const { return consent_; }
    bool consentForm() const { return consentForm_; }
    ConsentErrorStep consentError() const { return consentError_; }
    bool secondInitOk() const { return secondInitOk_; }
    DependencyStatus analytics() const { return analytics_; }
    float delay(DelayStep step) const;

    /// Applies one setting. False (and nothing changes) for an unknown name or a bad value,
    /// with the reason in `why`. A negative or non-finite time counts as 0 and is reported in
    /// `why` while returning true.
    bool set(std::string_view name, std::string_view value, std::string* why = nullptr);
    /// Applies `NAME VALUE` lines ('#' starts a comment); each bad line is one log line.
    void read(std::string_view text, Log& log);
    /// Applies one setting, logging what was wrong with it.
    bool apply(std::string_view name, std::string_view value, Log& log);

private:
    NetworkSetting network_ = NetworkSetting::Online;
    std::optional<int> memoryMB_;
    StartSetting start_ = StartSetting::Ok;
    FillSetting fill_ = FillSetting::Ok;
    std::array<std::optional<FillSetting>, kAdFormatCount> fillFor_{};
    ShowSetting show_ = ShowSetting::Ok;
    std::array<std::optional<ShowSetting>, kAdFormatCount> showFor_{};
    float closeSeconds_ = 0;
    ConsentStatus consent_ = ConsentStatus::NotRequired;
    bool consentForm_ = true;
    ConsentErrorStep consentError_ = ConsentErrorStep::None;
    bool secondInitOk_ = true;
    DependencyStatus analytics_ = DependencyStatus::Available;
    float delay_ = kDefaultDelay;
    std::array<std::optional<float>, kDelayStepCount> delayFor_{};
};

}  // namespace engine::services
