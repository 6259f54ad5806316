/*
 * Wakes the facade, keeps its online flag current, starts the first SDK and loads the ad formats
 * one after another. awake schedules StartupRead and ConnectivityPass by name; the pass always
 * schedules its successor, while the read repeats itself only when it finds no connection. The
 * first read that finds the device online lowers initializeOnce, starts the SDK and launches
 * InitializePellarAdsAssets. The SDK's completion raises AsDKInitialized from the worker thread,
 * and EnsureAdsReady joins that flag with iConnected to decide whether a format operation may go
 * on.
 */
#include "ads/AdsManager.h"

#include <cmath>
#include <exception>

#include "ads/ZandtAds.h"
#include "engine/services/PlatformServices.h"

namespace game {

using engine::services::AdFormat;
using engine::services::ReachabilityStatus;

// Stays true until a read first tries the start, and goes down whether or not that start succeeds.
engine::ClassWide<bool> AdsManager::initializeOnce{true};
engine::ClassWide<engine::Ref<AdsManager>> AdsManager::_instance;
engine::ClassWide<bool> AdsManager::isLowEndDevice{false};
engine::ClassWide<engine::Ref<AdsManager>> AdsManager::Instance;
engine::ClassWide<SharedFlag> AdsManager::AsDKInitialized{false};

namespace {
// These names are used twice, to register the two calls in reflect and to schedule or cancel them
// in scheduleOnce, so both uses must share the constants.
constexpr const char* kStartupRead = "StartupRead";
constexpr const char* kConnectivityPass = "ConnectivityPass";
constexpr int kUnlockedLevels = 20;  ///< keys "Level0Completed" .. "Level19Completed"
}  // namespace

// Binds names to members, so that scene buttons and delayed calls can reach methods by string.
// StartupRead and ConnectivityPass are private but must stay registered, because scheduleOnce
// knows them only by name.
void AdsManager::reflect(engine::Reflector<AdsManager>& r) {
    namespace M = method;
    r.field("ZandtTestMode", &AdsManager::ZandtTestMode)
        .field("iConnected", &AdsManager::iConnected)
        .field("CheckintervalSdk", &AdsManager::CheckintervalSdk)
        .field("CheckintervalInternet", &AdsManager::CheckintervalInternet)
        .method(kStartupRead, &AdsManager::StartupRead)
        .method(kConnectivityPass, &AdsManager::ConnectivityPass)
        .method(M::kUnlocAllLevels, &AdsManager::UnlocAllLevels)
        .method(M::kRequestInterstitial, &AdsManager::requestInterstitial)
        .method(M::kShowInterstitail, &AdsManager::ShowInterstitail)
        .method(M::kShowPellarZandtInter, &AdsManager::ShowPellarZandtInter)
        .method(M::kHidePellarInterstitial, &AdsManager::HidePellarInterstitial)
        .method(M::kShowZandtAdPellarWithAdBreak, &AdsManager::ShowZandtAdPellarWithAdBreak)
        .method(M::kCloseadbbreakzandt, &AdsManager::Closeadbbreakzandt)
        .method(M::kDummyCall, &AdsManager::DummyCall)
        .method(M::kShowBanner, &AdsManager::ShowBanner)
        .method(M::kShowSmartBanner, &AdsManager::ShowSmartBanner)
        .method(M::kShowRectBanner, &AdsManager::ShowRectBanner)
        .method(M::kHideBanner, &AdsManager::HideBanner)
        .method(M::kHideSmartBanner, &AdsManager::HideSmartBanner)
        .method(M::kHideRectBanner, &AdsManager::HideRectBanner)
        .method(M::kRequestRewardBasedVideo, &AdsManager::RequestRewardBasedVideo)
        .method(M::kShowRewardBasedVideo, &AdsManager::ShowRewardBasedVideo)
        .method(M::kShowRewardVideo, &AdsManager::ShowRewardVideo)
        .method(M::kShowzandtpellarRewardVideo, &AdsManager::ShowzandtpellarRewardVideo)
        .method(M::kGiveReward, &AdsManager::GiveReward)
        .method(M::kRequestRewardVideoInter, &AdsManager::RequestRewardVideoInter)
        .method(M::kShowRewardedInterstitialAd, &AdsManager::ShowRewardedInterstitialAd)
        .method(M::kRequestAppOpenAd, &AdsManager::RequestAppOpenAd)
        .method(M::kShowOpenAppAdIfAvailable, &AdsManager::ShowOpenAppAdIfAvailable);
}

// The facade's start-up runs at its earliest call: the scene's designer values are set by then.
void AdsManager::awake() {
    // One facade, one loop, for the app's life: a copy in a later scene (the first scene is
    // loaded again by the back key) steps aside with its object, rather than running a second
    // read and pass loop that would log every offline read twice.
    if (_instance && _instance.get() != this) {
        // The early return leaves _instance and Instance on the first facade, and schedules
        // nothing for the copy.
        engine().destroy(gameObject());
        return;
    }
    _instance = this;
    Instance = this;
    engine().keepAcrossLoads(gameObject());

    // The limit is exclusive: 1199 MB counts as low-end, 1200 MB does not. The loading sequence
    // reads this flag to leave out the rewarded and app-open formats.
    isLowEndDevice = engine().device().systemMemoryMB() < kLowEndMemoryMB;
    // Both fields are reflected, so a scene may have set them; these lines replace such values
    // with the built-in intervals.
    CheckintervalSdk = kSdkReadSeconds;
    CheckintervalInternet = kPassSeconds;
    auto* s = services();
    // Without services awake schedules neither the read nor the pass, so the loop does not begin.
    if (!s) return;
    s->ads().setIOSAppPauseOnBackground(true);
    if (ZandtTestMode) {
        engine::services::RequestConfiguration config;
        config.tagForChildDirectedTreatment =
            engine::services::TagForChildDirectedTreatment::Unspecified;
        config.testDeviceIds = {kSimulatorDevice, TestDeviceId};
        s->ads().setRequestConfiguration(config);
    }
    // Started before the read is scheduled, so the check has 5 s to produce a status for
    // StartupRead.
    s->reachability().startCheck();
    GetRequest();
    CheckInternet(CheckintervalInternet);
}

// ------------------------------------------------------------------ the read and pass loop

void AdsManager::GetRequest() {
    scheduleOnce(kStartupRead, CheckintervalSdk);
}

void AdsManager::CheckInternet(float checktime) {
    scheduleOnce(kConnectivityPass, checktime);
}

// Keeps at most one pending call per name, and the earlier due time wins. With a pass due in 15 s,
// a request for 2 s cancels it and schedules a new one; with a read due in 3 s, the guard's
// request for 6 s changes nothing. Repeated requests therefore cannot keep pushing a call back.
void AdsManager::scheduleOnce(const char* method, float delay) {
    // The finite test is needed besides the sign test, because NaN compares false with 0 and would
    // slip through to the scheduler.
    if (!std::isfinite(delay) || delay < 0) {
        log().warning("AdsManager: a delay of {0} s counts as 0", delay);
        delay = 0;
    }
    const double pending = engine().scheduler().dueTime(*this, method);
    // A negative due time means that no call of this name is pending.
    if (pending >= 0) {
        // The slack makes two times that differ only by clock rounding count as equal, so the
        // pending call is kept.
        if (pending <= time().timeAsDouble() + delay + engine::Time::kClockSlack) return;
        cancelInvoke(method);
    }
    invoke(method, delay);
}

// Acts on the last known reachability status. Connected raises iConnected and, the first time,
// starts the SDK; no connection schedules another read in 5 s and an early pass in 2 s. A pending
// check or a walled garden leaves iConnected as it was and schedules no read, while the separate
// connectivity pass goes on.
void AdsManager::StartupRead() {
    auto* s = services();
    if (!s) return;
    switch (s->reachability().status()) {
        case ReachabilityStatus::Connected:
            iConnected = true;
            // Once the SDK is up or its start has been tried, a read only refreshes iConnected.
            if (AsDKInitialized || !initializeOnce) return;
            // The unit ids must be replaced before the loading sequence starts, since its steps
            // read these fields. One sample unit serves the standard, smart and rectangle banners.
            if (ZandtTestMode) {
                const auto& ads = s->ads();
                BannerID = RectBannerId = ads.sampleUnit(AdFormat::Banner);
                InterstitialID = ads.sampleUnit(AdFormat::Interstitial);
                RewardedVideoID = ads.sampleUnit(AdFormat::Rewarded);
                RewardInterId = ads.sampleUnit(AdFormat::RewardedInterstitial);
                AppOpenAds = ads.sampleUnit(AdFormat::AppOpen);
            }
            // Lowered before the call, so that even a start that throws is not repeated by a later
            // read.
            initializeOnce = false;
            try {
                intializePellarsdk(AppID);
            } catch (const std::exception& e) {
                debugLine(std::string("AdsManager: ") + e.what());
                return;  // never tried again: every guarded operation only reads once more
            }
            engine().startEngineRoutine(InitializePellarAdsAssets());
            return;
        case ReachabilityStatus::NoDnsConnection:
            iConnected = false;
            CheckintervalSdk = kSdkReadSeconds;
            CheckintervalInternet = kEarlyPassSeconds;
            CheckInternet(kEarlyPassSeconds);
            GetRequest();
            // Sent for each read that finds no connection, so a long offline spell logs one event
            // per read.
            s->analytics().logEvent(kNetworkErrorEvent);
            return;
        case ReachabilityStatus::PendingCheck:
        case ReachabilityStatus::WalledGarden:
            return;
    }
}

// Refreshes iConnected and schedules the next pass itself. Any status other than Connected, a
// pending check included, counts as offline here, unlike in StartupRead, which leaves the flag
// alone in that case.
void AdsManager::ConnectivityPass() {
    auto* s = services();
    if (!s) return;
    s->reachability().startCheck();
    // Back to 20 s: a pass brought forward to 2 s shortens only that one wait, not the rhythm
    // after it.
    CheckintervalInternet = kPassSeconds;
    // The check just started ends later: this pass reads the one before it.
    iConnected = s->reachability().status() == ReachabilityStatus::Connected;
    CheckInternet(CheckintervalInternet);
}

// ------------------------------------------------------------------ the first SDK's start

void AdsManager::intializePellarsdk(std::string /*appid*/) {
    auto* ads = sdk();
    if (!ads) return;
    // The completion captures the queue and the log instead of this, because it runs on the worker
    // and may come after the facade is gone.
    engine::MainThreadQueue* queue = &engine().mainThread();
    engine::Log* gameLog = &log();
    try {
        // On the worker: only the flag is raised there; a failure is reported on the game
        // thread, and leaves the flag down so that no guarded operation acts on a dead SDK.
        ads->initialize([queue, gameLog](const engine::services::InitializationStatus& status) {
            if (status.ready) {
                AsDKInitialized = true;
                return;
            }
            queue->post([gameLog, why = status.description] {
                gameLog->warning("AdsManager: the ad SDK did not start: {0}", why);
            });
        });
    } catch (const std::exception& e) {
        // This warning appears in every build, whereas StartupRead's own line is for debug builds.
        // The rethrow is what makes StartupRead return before it launches the loading sequence.
        log().warning("AdsManager: the ad SDK's start failed: {0}", e.what());
        throw;
    }
}

// Spreads the requests out, one frame and then 1 s between steps, instead of issuing them in one
// burst. Each step runs inside caught, so an exception in one format does not keep the later ones
// from being requested.
engine::Routine AdsManager::InitializePellarAdsAssets() {
    // An engine routine: it outlives scenes, so each step first checks the facade is there.
    engine::Ref<AdsManager> self(this);
    co_await engine::NextFrame{};
    if (!self) co_return;
    caught("standard banner", [this] {
        normalBannerView = RequestBanner(BannerID, AdSize::banner(), BannerPosition);
    });
    co_await engine::WaitSeconds{kSequenceStepSeconds};
    if (!self) co_return;
    caught("smart banner", [this] {
        smartBannerView = RequestSmartBanner(BannerID, AdSize::smartBanner(), SmartBannerPosition);
    });
    co_await engine::WaitSeconds{kSequenceStepSeconds};
    if (!self) co_return;
    caught("rectangle banner", [this] {
        rectBannerView =
            RequestRectBanner(RectBannerId, AdSize::mediumRectangle(), RectBannerPosition);
    });
    co_await engine::WaitSeconds{kSequenceStepSeconds};
    if (!self) co_return;
    caught("interstitial", [this] { requestInterstitial(InterstitialID); });
    co_await engine::WaitSeconds{kSequenceStepSeconds};
    if (!self) co_return;
    // Both conditions are tested again at each of the last three steps, so losing the connection
    // midway skips only the steps reached while offline. A skipped step is not made up later in
    // this routine.
    if (!isLowEndDevice && iConnected) {
        caught("rewarded", [this] {
            RequestRewardBasedVideo(RewardedVideoID);
            ZandtAds* second = ZandtAds::Instance(engine());
            if (!second) {
                // Only the second SDK is skipped here; the rewarded request above has already gone
                // out and the sequence continues.
                debugLine("AdsManager: no ZandtAds in the loaded scenes");
                return;
            }
            second->InitializeAds(ZandtID, ZandtTestMode);
        });
    }
    co_await engine::WaitSeconds{kSequenceStepSeconds};
    if (!self) co_return;
    if (!isLowEndDevice && iConnected)
        caught("rewarded interstitial", [this] { RequestRewardVideoInter(RewardInterId); });
    co_await engine::WaitSeconds{kSequenceStepSeconds};
    if (!self) co_return;
    if (!isLowEndDevice && iConnected) caught("app-open", [this] { RequestAppOpenAd(AppOpenAds); });
}

// ------------------------------------------------------------------ the guard

bool AdsManager::EnsureAdsReady() {
    // On false the caller drops its operation, and nothing queues it for later. The guard instead
    // asks for what may be lacking: when online without a started SDK, a read in 6 s; when
    // offline, a pass in 2 s to refresh iConnected.
    if (AsDKInitialized && iConnected) return true;
    if (iConnected) {
        CheckintervalSdk = kGuardReadSeconds;
        GetRequest();
        return false;
    }
    CheckintervalInternet = kEarlyPassSeconds;
    CheckInternet(kEarlyPassSeconds);
    return false;
}

bool AdsManager::IsLowDevice() const {
    // Asks the device each time instead of reading the isLowEndDevice flag that awake stored.
    return engine().device().systemMemoryMB() < kLowEndMemoryMB;
}

void AdsManager::UnlocAllLevels() {
    for (int i = 0; i < kUnlockedLevels; ++i)
        prefs().setInt(engine::format("Level{0}Completed", i), 1);
}

// ------------------------------------------------------------------ shared helpers

engine::services::PlatformServices* AdsManager::services() {
    auto* s = engine().system<engine::services::PlatformServices>();
    if (!s && !warnedNoServices_) {
        log().warning("AdsManager: no platform services: no ads in this run");
        warnedNoServices_ = true;
    }
    return s;
}

engine::services::AdSdk* AdsManager::sdk() {
    auto* s = services();
    return s ? &s->ads() : nullptr;
}

// Stops only exceptions derived from std::exception; anything else passes through to the caller.
// The step's name goes into the message, so a failing smart banner reads "AdsManager: smart
// banner: " followed by the error text.
void AdsManager::caught(std::string_view what, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        debugLine(engine::format("AdsManager: {0}: {1}", what, e.what()));
    }
}

void AdsManager::debugLine(std::string_view text) {
    if (engine().device().isDebugBuild()) log().error(text);
}

void AdsManager::DummyCall() {
    log().info("Dummy ad Shown");
}

}  // namespace game
