/*
 * Plays the consent flow from the settings: update() fills in status and form availability,
 * loadForm() hands out a small form object, and showing that form comes back to showForm(), which
 * puts it on the screen and waits for an answer. Results reach the caller through tasks on the
 * worker; those that touch the state keep a plain pointer to this object, so it has to outlive
 * them.
 */
#include "engine/services/StandInConsent.h"

#include <memory>
#include <utility>

namespace engine::services {

namespace {
class StandInForm : public ConsentForm {
public:
    explicit StandInForm(StandInConsent& owner) : owner_(owner) {}
    void show(ShowCallback onDismissed) override { owner_.showForm(std::move(onDismissed)); }

private:
    // A plain reference: a form must not be shown after its owner is gone.
    StandInConsent& owner_;
};
}  // namespace

void StandInConsent::update(const ConsentRequestParameters& params, UpdateCallback done) {
    params_ = params;
    ctx_.calls.add("consent.update");
    ctx_.later(DelayStep::Consent, [this, done = std::move(done)] {
        // A failed update returns before the assignments, so the status and form availability of
        // an earlier update stay.
        if (ctx_.settings.consentError() == ConsentErrorStep::Update) {
            if (done) done(AdError{1, "Consent information update failed"});
            return;
        }
        status_ = ctx_.settings.consent();
        formAvailable_ = ctx_.settings.consentForm();
        if (done) done(std::nullopt);
    });
}

void StandInConsent::loadForm(LoadCallback done) {
    ctx_.calls.add("consent.loadForm");
    ctx_.later(DelayStep::Consent, [this, done = std::move(done)] {
        if (!done) return;
        if (ctx_.settings.consentError() == ConsentErrorStep::Load)
            done(nullptr, AdError{2, "Consent form load failed"});
        else if (!formAvailable_)
            done(nullptr, AdError{3, "No consent form is available"});
        else
            done(std::make_shared<StandInForm>(*this), std::nullopt);
    });
}

void StandInConsent::showForm(ConsentForm::ShowCallback done) {
    ctx_.calls.add("consent.showForm");
    if (ctx_.settings.consentError() == ConsentErrorStep::Show) {
        ctx_.later(DelayStep::Consent, [done = std::move(done)] {
            if (done) done(AdError{4, "Consent form show failed"});
        });
        return;
    }
    // Either answer counts as consent given: the form only records the choice.
    ctx_.screen.showConsent([this, done = std::move(done)](bool accepted) {
        ctx_.calls.add(accepted ? "consent.accept" : "consent.decline");
        // Set before the callback is queued, so the callback already sees the new status.
        status_ = ConsentStatus::Obtained;
        ctx_.soon([done] {
            if (done) done(std::nullopt);
        });
    });
}

}  // namespace engine::services
