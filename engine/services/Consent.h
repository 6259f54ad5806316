// The consent interface of the first advertising SDK: the consent information (updated from
// request parameters), and the consent form it may offer.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/AdTypes.h"

namespace engine::services {

enum class ConsentStatus { Undetermined, NotRequired, Required, Obtained };
std::string_view consentStatusName(ConsentStatus s);

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings consentDebugSettings;
};

/// A loaded consent form; showing it puts "ConsentForm" on screen until the user answers.
class ConsentForm {
public:
    /// Runs once the form is gone: no error when the user answered.
    using ShowCallback = std::function<void(std::optional<AdError>)>;
    virtual ~ConsentForm() = default;
    virtual void show(ShowCallback onDismissed) = 0;
};

class ConsentInformation {
public:
    using UpdateCallback = std::function<void(std::optional<AdError>)>;
    using LoadCallback = std::function<void(std::shared_ptr<ConsentForm>, std::optional<AdError>)>;

    virtual ~ConsentInformation() = default;
    /// Refreshes the status and the form's availability; `done` runs when that ended.
    virtual void update(const ConsentRequestParameters& params, UpdateCallback done) = 0;
    virtual bool isConsentFormAvailable() const = 0;
    virtual ConsentStatus consentStatus() const = 0;
    /// Loads a form; the callback receives it, or an error.
    virtual void loadForm(LoadCallback done) = 0;
};

}  // namespace engine::services
