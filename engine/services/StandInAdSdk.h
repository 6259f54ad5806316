// The local first advertising SDK. Loads end after `delay.load` as the `network`, `fill` and
// unit id say; shown ads put their placeholder up until "Close" (or `close_seconds`); every
// ad the SDK made stays alive until it is destroyed, as on a device. Unit ids have the form
// "PUBLISHER/UNIT"; the sample units are "kestrel-sample/FORMAT".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/services/AdSdk.h"
#include "engine/services/StandInConsent.h"
#include "engine/services/StandInContext.h"

namespace engine::services {

class StandInAdSdk : public AdSdk {
public:
    static constexpr double kRewardSeconds = 5;  ///< s on screen before a rewarded ad pays
    static constexpr const char* kSamplePublisher = "kestrel-sample";

    explicit StandInAdSdk(StandInContext ctx);
    ~StandInAdSdk() override;

    void setIOSAppPauseOnBackground(bool pause) override;
    void setRequestConfiguration(const RequestConfiguration& config) override;
    RequestConfiguration requestConfiguration() const override { return config_; }
    void initialize(InitCallback done) override;
    std::string sampleUnit(AdFormat format) const override;

    std::shared_ptr<BannerView> createBanner(std::string unitId, AdSize size,
                                             AdPosition position) override;
    std::shared_ptr<InterstitialAd> createInterstitial(std::string unitId) override;
    std::shared_ptr<RewardedAd> createRewarded(std::string unitId) override;
    void loadRewardedInterstitial(std::string unitId, const AdRequest& request,
                                  RewardedInterstitialAd::LoadCallback done) override;
    void loadAppOpen(std::string unitId, ScreenOrientation orientation, const AdRequest& request,
                     AppOpenAd::LoadCallback done) override;

    Event<AppState>& appStateChanged() override { return appState_; }
    ConsentInformation& consent() override { return consent_; }

    /// The app went to the background or came back: the app-state event follows.
    void appPaused(bool paused);
    /// Ads of a format made and not yet destroyed (banners are never destroyed by the game).
    int undestroyed(AdFormat format) const;
    StandInConsent& consentStandIn() { return consent_; }

    /// How a load of `unit` for `format` ends now: no error, or the error.
    std::optional<AdError> loadOutcome(AdFormat format, const std::string& unit) const;
    const StandInContext& context() const { return ctx_; }

private:
    template <class T>
    std::shared_ptr<T> keep(std::shared_ptr<T> ad);

    StandInContext ctx_;
    RequestConfiguration config_;
    Event<AppState> appState_;
    StandInConsent consent_;
    struct Made {
        AdFormat format;
        std::shared_ptr<void> ad;
        std::function<bool()> destroyed;
    };
    std::vector<Made> made_;
};

}  // namespace engine::services
