// The first advertising SDK as the advertising facade uses it: start-up, the request
// configuration, the sample units of test mode, every ad format, the app-state events and the
// consent interface.
//
// Threads: every callback and event arrives on the services' worker thread, some time after
// the call that caused it and never inside it; handlers that touch the game hand themselves to
// the game thread (Engine::mainThread()). Calls may come from either thread.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/services/AdTypes.h"
#include "engine/services/AppOpenAd.h"
#include "engine/services/BannerView.h"
#include "engine/services/Consent.h"
#include "engine/services/Event.h"
#include "engine/services/InterstitialAd.h"
#include "engine/services/RewardedAd.h"
#include "engine/services/RewardedInterstitialAd.h"

namespace engine::services {

/// Raised by start-up calls that fail outright (the `start throw` setting).
class ServiceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AdSdk {
public:
    using InitCallback = std::function<void(const InitializationStatus&)>;

    virtual ~AdSdk() = default;

    /// A mobile option with no effect here; kept so the call is recorded.
    virtual void setIOSAppPauseOnBackground(bool pause) = 0;
    virtual void setRequestConfiguration(const RequestConfiguration& config) = 0;
    virtual RequestConfiguration requestConfiguration() const = 0;
    /// Starts the SDK; `done` runs once it started (or failed to). May throw ServiceError.
    virtual void initialize(InitCallback done) = 0;
    /// The SDK's published sample unit of a format (all banner kinds share one).
    virtual std::string sampleUnit(AdFormat format) const = 0;

    virtual std::shared_ptr<BannerView> createBanner(std::string unitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(std::string unitId) = 0;
    virtual std::shared_ptr<RewardedAd> createRewarded(std::string unitId) = 0;
    virtual void loadRewardedInterstitial(std::string unitId, const AdRequest& request,
                                          RewardedInterstitialAd::LoadCallback done) = 0;
    virtual void loadAppOpen(std::string unitId, ScreenOrientation orientation,
                             const AdRequest& request, AppOpenAd::LoadCallback done) = 0;

    /// Raised when the app goes to the background and comes back.
    virtual Event<AppState>& appStateChanged() = 0;
    virtual ConsentInformation& consent() = 0;
};

}  // namespace engine::services
