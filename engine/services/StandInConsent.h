// The local consent interface: an update ends after `delay.consent` with the `consent`
// status and `consent_form` availability; a shown form puts "ConsentForm" up, and "Accept"
// or "Decline" make the status obtained. `consent_error` makes one step fail.
#pragma once

#include <atomic>

#include "engine/services/Consent.h"
#include "engine/services/StandInContext.h"

namespace engine::services {

class StandInConsent : public ConsentInformation {
public:
    explicit StandInConsent(StandInContext ctx) : ctx_(ctx) {}

    void update(const ConsentRequestParameters& params, UpdateCallback done) override;
    bool isConsentFormAvailable() const override { return formAvailable_; }
    ConsentStatus consentStatus() const override { return status_; }
    void loadForm(LoadCallback done) override;

    /// Shows a form (from a loaded ConsentForm).
    void showForm(ConsentForm::ShowCallback done);
    const ConsentRequestParameters& lastParameters() const { return params_; }

private:
    StandInContext ctx_;
    ConsentRequestParameters params_;
    std::atomic<ConsentStatus> status_ = ConsentStatus::Undetermined;
    std::atomic<bool> formAvailable_ = false;
};

}  // namespace engine::services
