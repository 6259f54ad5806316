// The advertising facade: one component that survives scene loads and through which the game
// reaches both advertising SDKs. It keeps the online flag with a start-up read and a
// connectivity pass (at most one of each pending), starts the first SDK once the device is
// seen online, then requests every format on a timed loading sequence; each format operation
// runs the readiness guard EnsureAdsReady first. Sources by topic: AdsManager.cpp (start-up,
// loop, guard), _interstitial.cpp (interstitials and the ad break), _banners.cpp,
// _rewarded.cpp, _appopen.cpp.
//
// Threads: the SDKs call back on the services' worker; every handler hands itself to the game
// thread (onGameThread) and is dropped there when the facade is gone. Only the start
// completion runs on the worker, and it only raises the atomic AsDKInitialized.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/AdsNames.h"
#include "ads/SharedFlag.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/core/Engine.h"
#include "engine/services/AdSdk.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace engine::services {
class PlatformServices;
}

namespace game {

class AdsManager : public engine::Behaviour<AdsManager> {
public:
    using AdPosition = engine::services::AdPosition;
    using AdSize = engine::services::AdSize;
    using BannerPtr = std::shared_ptr<engine::services::BannerView>;

    static constexpr int kLowEndMemoryMB = 1200;   ///< below this a device is low-end
    static constexpr float kSdkReadSeconds = 5;    ///< s from the start, and between offline reads
    static constexpr float kPassSeconds = 20;      ///< s between connectivity passes
    static constexpr float kEarlyPassSeconds = 2;  ///< s, a pass asked for while offline
    static constexpr float kGuardReadSeconds = 6;  ///< s, a read asked for by the guard
    static constexpr float kSequenceStepSeconds = 1;  ///< s between the loading sequence's steps
    /// Interstitial load failures re-requested at once; later ones wait, doubling from
    /// kInterstitialBackoffSeconds up to kInterstitialBackoffMaxSeconds (game time), so an
    /// unfilled unit is not asked again every frame.
    static constexpr int kInterstitialRetriesAtOnce = 3;
    static constexpr float kInterstitialBackoffSeconds = 5;
    static constexpr float kInterstitialBackoffMaxSeconds = 120;
    // The ad-break countdown: "3", "2", "1", each for its time (s of game time).
    static constexpr float kBreakThreeSeconds = 0.5f;
    static constexpr float kBreakTwoSeconds = 0.6f;
    static constexpr float kBreakOneSeconds = 0.7f;
    static constexpr float kBreakShowSeconds = 0.7f;  ///< s from the start to the show step
    static constexpr const char* kNetworkErrorEvent = "Inetworkerror";
    static constexpr const char* kSimulatorDevice = "SIMULATOR";

    // Designer values and state, in the facade's declared order.
    std::function<void()> RewardVideoCompletedAction;  ///< a rewarded payout; nothing sets it
    std::string rewardType;
    AdPosition RectBannerPosition = AdPosition::TopLeft;
    AdPosition SmartBannerPosition = AdPosition::Center;
    AdPosition BannerPosition = AdPosition::TopLeft;
    std::string BannerID;  ///< the standard and the smart banner
    std::string RectBannerId;
    std::string InterstitialID;
    std::string AppOpenAds;
    std::string RewardedVideoID;
    std::string RewardInterId;
    std::string AppID;  ///< handed to the SDK start, which does not use it
    static engine::ClassWide<bool> initializeOnce;  ///< true until the first start is tried
    std::shared_ptr<engine::services::RewardedAd> rewardedAd;
    std::shared_ptr<engine::services::RewardedInterstitialAd> rewardedInterstitialAd;
    std::shared_ptr<engine::services::AppOpenAd> _appOpenAd;
    std::chrono::system_clock::time_point loadTime{};  ///< UTC of the last app-open load
    bool isShowingAd = false;                          ///< an app-open ad is on screen
    static engine::ClassWide<engine::Ref<AdsManager>> _instance;
    std::shared_ptr<engine::services::InterstitialAd> interstitial;
    bool showPellarInsterstitial = false;  ///< a show found no interstitial loaded
    bool ZandtTestMode = true;             ///< test mode of both networks
    std::string ZandtID;                   ///< the second SDK's game id
    static engine::ClassWide<bool> isLowEndDevice;
    static engine::ClassWide<engine::Ref<AdsManager>> Instance;
    static engine::ClassWide<SharedFlag> AsDKInitialized;  ///< raised by the start completion
    float CheckintervalSdk = 0;       ///< s, delay of the start-up read being scheduled
    float CheckintervalInternet = 0;  ///< s, delay of the connectivity pass being scheduled
    bool iConnected = false;          ///< online at the last read or pass
    engine::Ref<engine::Text> Timer;
    engine::Ref<engine::Canvas> AdsBreak;
    std::string TestDeviceId;
    BannerPtr rectBannerView;
    BannerPtr smartBannerView;
    BannerPtr normalBannerView;

    static void reflect(engine::Reflector<AdsManager>& r);
    void awake() override;

    // Start-up, connectivity and the guard (AdsManager.cpp).
    void GetRequest();
    void CheckInternet(float checktime);
    void intializePellarsdk(std::string appid);
    engine::Routine InitializePellarAdsAssets();
    bool EnsureAdsReady();
    bool IsLowDevice() const;
    void UnlocAllLevels();
    float checkintervaltimeSdk() const { return CheckintervalSdk; }
    void checkintervaltimeSdk(float s) { CheckintervalSdk = s; }
    float checkintervaltimeInternet() const { return CheckintervalInternet; }
    void checkintervaltimeInternet(float s) { CheckintervalInternet = s; }

    // Interstitials and the ad break (AdsManager_interstitial.cpp).
    void requestInterstitial(std::string InterStitialId);
    void ShowInterstitail();
    void ShowPellarZandtInter();
    void HidePellarInterstitial() { showPellarInsterstitial = false; }
    void ShowZandtAdPellarWithAdBreak();
    engine::Routine Adsbreak();
    engine::Routine showPellarZandtInterAdBreak();
    void Closeadbbreakzandt();
    void DummyCall();
    void HandleOnAdLoadedInter();
    void HandleOnAdFailedToLoadInter(const engine::services::AdError& error);
    void HandleOnAdOpeningInter();
    void HandleOnAdClosedInter();

    // Banners (AdsManager_banners.cpp).
    BannerPtr RequestBanner(std::string bannerId, AdSize adSize, AdPosition adPosition);
    BannerPtr RequestSmartBanner(std::string bannerId, AdSize adSize, AdPosition adPosition);
    BannerPtr RequestRectBanner(std::string bannerId, AdSize adSize, AdPosition adPosition);
    void ShowBanner();
    void ShowSmartBanner();
    void ShowRectBanner();
    /// Hides the standard banner when there is one.
    void HideBanner();
    void HideSmartBanner();
    /// Hides the medium-rectangle banner when there is one.
    void HideRectBanner();
    void HandleOnAdLoadedBanner();
    void HandleOnAdFailedToLoadBanner(const engine::services::AdError& error);
    void HandleOnAdOpenedBanner();
    void HandleOnAdClosedBanner();

    // Rewarded and rewarded-interstitial ads (AdsManager_rewarded.cpp).
    void RequestRewardBasedVideo(std::string rewardedID);
    void ShowRewardBasedVideo();
    void ShowRewardVideo(std::string rewType);
    void ShowzandtpellarRewardVideo();
    void GiveReward();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const engine::services::AdError& error);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const engine::services::AdError& error);
    void HandleUserEarnedReward(const engine::services::Reward& reward);
    void HandleRewardedAdClosed();
    void RequestRewardVideoInter(std::string RInterId);
    void adLoadCallback(std::shared_ptr<engine::services::RewardedInterstitialAd> ad,
                        std::optional<engine::services::AdError> error);
    void ShowRewardedInterstitialAd();
    void userEarnedRewardCallback(const engine::services::Reward& reward);
    void HandleAdFailedToPresent(const engine::services::AdError& error);
    void HandleAdDidPresent();
    void HandleAdDidDismiss();
    void HandlePaidEvent(const engine::services::AdValue& value);

    // The app-open ad (AdsManager_appopen.cpp).
    void RequestAppOpenAd(std::string appopenid);
    /// The app-open load completion: the ad, or the error.
    void appOpenLoaded(std::shared_ptr<engine::services::AppOpenAd> ad,
                       std::optional<engine::services::AdError> error);
    void OnAppStateChanged(engine::services::AppState state);
    void ShowOpenAppAdIfAvailable();
    bool IsAdAvailable() const { return _appOpenAd != nullptr; }
    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const engine::services::AdError& error);
    void HandleAdDidPresentFullScreenContent();
    void HandleAdDidRecordImpression();
    void HandlePaidEventOpenAd(const engine::services::AdValue& value);

    /// The overlay is on: its canvas enabled in an active object.
    bool adBreakOn() const;
    bool countdownRunning() const;

private:
    // The loop's two delayed calls.
    void StartupRead();
    void ConnectivityPass();
    /// Schedules `method` `delay` s from now unless one of it is pending no later.
    void scheduleOnce(const char* method, float delay);

    /// The platform services, or null (one log line) in an engine without them.
    engine::services::PlatformServices* services();
    engine::services::AdSdk* sdk();
    /// Runs `step`; an exception from an SDK call is written in debug builds only, and the
    /// step ends there (what it changed stays).
    void caught(std::string_view what, const std::function<void()>& step);
    void debugLine(std::string_view text);
    /// A handler for an SDK event: run on the game thread, on this facade while it exists.
    template <class... Args>
    std::function<void(Args...)> onGameThread(void (AdsManager::*handler)(Args...));

    void attachInterstitialHandlers(engine::services::InterstitialAd& ad);
    BannerPtr requestBannerInto(BannerPtr& field, std::string bannerId, AdSize adSize,
                                AdPosition adPosition);
    void showBannerKind(BannerPtr& field,
                        BannerPtr (AdsManager::*request)(std::string, AdSize, AdPosition),
                        const std::string& unit, AdSize size, AdPosition position);
    engine::Routine retryInterstitialLater(float delay);
    void adBreakOff();
    void restoreBreakTimeScale();
    void setTimerText(std::string_view text);

    bool warnedNoServices_ = false;
    bool appStateSubscribed_ = false;
    int interstitialFailures_ = 0;  ///< load failures in a row
    engine::RoutineHandle interstitialRetry_;
    engine::RoutineHandle countdown_;
    std::optional<float> breakTimeScale_;  ///< the time scale an ad break found
};

template <class... Args>
std::function<void(Args...)> AdsManager::onGameThread(void (AdsManager::*handler)(Args...)) {
    engine::MainThreadQueue* queue = &engine().mainThread();
    engine::Ref<AdsManager> self(this);
    return [queue, self, handler](Args... args) {
        queue->post([self, handler, ... a = std::decay_t<Args>(args)] {
            if (AdsManager* m = self.get()) (m->*handler)(a...);
        });
    };
}

}  // namespace game
