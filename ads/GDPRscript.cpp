/*
 * Runs the consent flow as a chain of callbacks that onGameThread moves to the game thread. start
 * requests an update, OnConsentInfoUpdated loads a form if one is available, OnLoadConsentForm
 * stops the time and shows it if consent is required, and OnShowForm loads the next one. Apart
 * from that chain, update polls the status and restarts the time once it reads obtained.
 */
#include "ads/GDPRscript.h"

#include "engine/core/Engine.h"
#include "engine/services/PlatformServices.h"

namespace game {

namespace sv = engine::services;

engine::ClassWide<float> GDPRscript::timedelay{0};

template <class... Args>
std::function<void(Args...)> GDPRscript::onGameThread(void (GDPRscript::*handler)(Args...)) {
    engine::MainThreadQueue* queue = &engine().mainThread();
    engine::Ref<GDPRscript> self(this);
    return [queue, self, handler](Args... args) {
        // Each argument is copied into the posted closure, so it outlasts the worker's call.
        queue->post([self, handler, ... a = std::decay_t<Args>(args)] {
            if (GDPRscript* g = self.get()) (g->*handler)(a...);
        });
    };
}

sv::ConsentInformation* GDPRscript::consent() {
    if (!consent_)
        if (auto* s = engine().system<sv::PlatformServices>()) consent_ = &s->ads().consent();
    return consent_;
}

void GDPRscript::start() {
    auto* info = consent();
    if (!info) {
        log().warning("GDPRscript: no platform services: no consent request");
        return;
    }
    // The debug geography and test device are designer values that hold in every build.
    sv::ConsentRequestParameters params;
    params.tagForUnderAgeOfConsent = false;
    params.consentDebugSettings.debugGeography = sv::DebugGeography::EEA;
    params.consentDebugSettings.testDeviceHashedIds = {kConsentTestDevice};
    info->update(params, onGameThread(&GDPRscript::OnConsentInfoUpdated));
}

void GDPRscript::OnConsentInfoUpdated(std::optional<sv::AdError> error) {
    if (error) {
        log().error(error->message);
        return;
    }
    if (auto* info = consent(); info && info->isConsentFormAvailable()) LoadConsentForm();
}

void GDPRscript::LoadConsentForm() {
    if (auto* info = consent()) info->loadForm(onGameThread(&GDPRscript::OnLoadConsentForm));
}

void GDPRscript::OnLoadConsentForm(std::shared_ptr<sv::ConsentForm> consentForm,
                                   std::optional<sv::AdError> error) {
    if (error) {
        log().error(error->message);
        return;
    }
    _consentForm = std::move(consentForm);
    auto* info = consent();
    if (!_consentForm || !info || info->consentStatus() != sv::ConsentStatus::Required) return;
    // Only the first form records the scale. If a second one follows, the scale is already 0, and
    // recording that would make a later show error give back 0 instead of, say, 0.5.
    if (!stoppedTimeScale_) stoppedTimeScale_ = time().timeScale();
    timeControl().setTimeScale(0);
    _consentForm->show(onGameThread(&GDPRscript::OnShowForm));
}

void GDPRscript::OnShowForm(std::optional<sv::AdError> error) {
    log().info("Consent aa gya !!!");
    if (error) {
        log().error(error->message);
        // The flow ends here: the game gets back the time the form stopped.
        if (stoppedTimeScale_) timeControl().setTimeScale(*stoppedTimeScale_);
        stoppedTimeScale_.reset();
        return;
    }
    // Loading again tests the answer: a status that is still required shows the new form, any
    // other ends the chain in OnLoadConsentForm.
    LoadConsentForm();
}

void GDPRscript::update() {
    if (Trigger) return;
    auto* info = consent();
    if (!info || info->consentStatus() != sv::ConsentStatus::Obtained) return;
    // The scale becomes 1, not the recorded value: a game at 0.5 before the form runs at 1
    // afterwards. Trigger keeps later frames from overwriting a scale set since.
    timeControl().setTimeScale(1);
    timedelay = kTimeDelay;
    Trigger = true;
    stoppedTimeScale_.reset();
}

}  // namespace game
