// AdsManager: the first SDK's interstitial, the show over both networks, and the ad break.
#include <algorithm>
#include <cmath>

#include "ads/AdsManager.h"
#include "ads/ZandtAds.h"

namespace game {

using engine::services::AdError;
using engine::services::AdRequest;

void AdsManager::requestInterstitial(std::string InterStitialId) {
    // A refused request is not remembered. The guard just schedules a check: a pass in 2 s when
    // offline, or a read in 6 s when online with the SDK not started.
    if (!EnsureAdsReady()) return;
    auto* ads = sdk();
    if (!ads) return;
    caught("interstitial request", [&] {
        // The old ad is moved out first so that the member can take the new one. It is destroyed
        // last, after the new ad has its request and its handlers.
        auto replaced = std::move(interstitial);
        interstitial = ads->createInterstitial(std::move(InterStitialId));
        interstitial->loadAd(AdRequest{});
        attachInterstitialHandlers(*interstitial);
        // The one it replaces will never be shown: give it back to the SDK.
        if (replaced) replaced->destroy();
    });
}

// Each handler is wrapped by onGameThread: it waits for the game thread's queue and is dropped if
// the facade has been destroyed by then. Attach new handlers the same way.
void AdsManager::attachInterstitialHandlers(engine::services::InterstitialAd& ad) {
    ad.onAdLoaded += onGameThread(&AdsManager::HandleOnAdLoadedInter);
    ad.onAdFailedToLoad += onGameThread(&AdsManager::HandleOnAdFailedToLoadInter);
    ad.onAdOpening += onGameThread(&AdsManager::HandleOnAdOpeningInter);
    ad.onAdClosed += onGameThread(&AdsManager::HandleOnAdClosedInter);
}

void AdsManager::ShowInterstitail() {
    if (!EnsureAdsReady()) return;
    caught("interstitial show", [this] {
        if (interstitial && interstitial->isLoaded()) {
            interstitial->show();
            return;
        }
        // The load handler does not read this flag, so the ad requested here waits for another
        // show call.
        showPellarInsterstitial = true;
        requestInterstitial(InterstitialID);
    });
}

// The first SDK's loaded ad wins, then the second network's unless the device is low-end. With
// neither, the call shows nothing and asks for new ads.
void AdsManager::ShowPellarZandtInter() {
    if (!EnsureAdsReady()) return;
    caught("interstitial show over both networks", [this] {
        if (interstitial && interstitial->isLoaded()) {
            interstitial->show();
            return;
        }
        // Without a wrapper the second network is simply not there: the first one still loads.
        ZandtAds* second = ZandtAds::Instance(engine());
        if (!second) debugLine("AdsManager: no ZandtAds in the loaded scenes");
        if (!isLowEndDevice && second && second->interReady) {
            second->ShowInterstitialAd();
            return;
        }
        requestInterstitial(InterstitialID);
        // The low-end rule limits showing, not this request.
        if (second) second->LoadInterstitialAd();
    });
}

void AdsManager::HandleOnAdLoadedInter() {
    log().info("HandleAdLoaded event received");
    // One success gives the next failure its full set of at-once re-requests again.
    interstitialFailures_ = 0;
}

void AdsManager::HandleOnAdFailedToLoadInter(const AdError& error) {
    log().info("HandleFailedToReceiveAd event received with message: " + error.message);
    ++interstitialFailures_;
    if (interstitialFailures_ <= kInterstitialRetriesAtOnce) {
        requestInterstitial(InterstitialID);
        return;
    }
    // One wait at a time: a failure that arrives meanwhile is counted, which lengthens the next
    // wait, but starts no second routine.
    if (interstitialRetry_ && engine().routines().isRunning(interstitialRetry_)) return;
    // With three re-requests at once, the fourth failure gives 0 and waits 5 s, the fifth gives 1
    // and waits 10 s. The exponent stops at 8 and the wait itself at
    // kInterstitialBackoffMaxSeconds.
    const int late = interstitialFailures_ - kInterstitialRetriesAtOnce - 1;
    const float delay = std::min(kInterstitialBackoffMaxSeconds,
                                 kInterstitialBackoffSeconds * std::exp2(float(std::min(late, 8))));
    interstitialRetry_ = startRoutine(retryInterstitialLater(delay));
}

engine::Routine AdsManager::retryInterstitialLater(float delay) {
    co_await engine::WaitSeconds{delay};
    // The guard is asked again here, since the connection may have gone during the wait.
    requestInterstitial(InterstitialID);
}

void AdsManager::HandleOnAdOpeningInter() {
    log().info("HandleAdOpening event received");
}

void AdsManager::HandleOnAdClosedInter() {
    log().info("HandleAdClosed event received");
    if (EnsureAdsReady()) {
        caught("interstitial close", [this] {
            // Destroying and emptying come before the request, which would otherwise treat the
            // closed ad as one to replace and destroy it a second time.
            if (interstitial) interstitial->destroy();
            interstitial.reset();
            requestInterstitial(InterstitialID);
        });
    }
    // This stays outside the guard so that an ad closed while offline still ends the break.
    // Without a break it changes no time scale, because none is stored.
    Closeadbbreakzandt();
}

// ------------------------------------------------------------------ the ad break

bool AdsManager::adBreakOn() const {
    // An overlay hidden through a parent object counts as off as well; the countdown's end relies
    // on this to notice that something else took it down.
    return AdsBreak && AdsBreak->enabled() && AdsBreak->gameObject().activeInHierarchy();
}

bool AdsManager::countdownRunning() const {
    return countdown_ && engine().routines().isRunning(countdown_);
}

void AdsManager::setTimerText(std::string_view text) {
    if (Timer) Timer->text = std::string(text);
}

void AdsManager::adBreakOff() {
    if (AdsBreak) AdsBreak->setEnabled(false);
}

void AdsManager::ShowZandtAdPellarWithAdBreak() {
    if (!AdsBreak || !Timer) log().warning("AdsManager: the ad break has no overlay or timer");
    // The countdown's handle is kept so that a closed ad can stop it. The show runs as a routine
    // of its own beside it.
    countdown_ = startRoutine(Adsbreak());
    startRoutine(showPellarZandtInterAdBreak());
}

engine::Routine AdsManager::Adsbreak() {
    // The break runs its countdown in game time even when the game was paused; the time
    // scale it found is given back when it closes, so a paused game stays paused.
    if (!breakTimeScale_) breakTimeScale_ = time().timeScale();
    timeControl().setTimeScale(1);
    if (!adBreakOn() && AdsBreak) AdsBreak->setEnabled(true);
    // The timer object may be inactive, as it is while an app-open ad uses the overlay.
    if (Timer) Timer->gameObject().setActive(true);
    setTimerText("3");
    co_await engine::WaitSeconds{kBreakThreeSeconds};
    setTimerText("2");
    co_await engine::WaitSeconds{kBreakTwoSeconds};
    setTimerText("1");
    co_await engine::WaitSeconds{kBreakOneSeconds};
    if (adBreakOn()) {
        adBreakOff();
        // Let nothing follow this call: it comes from inside the routine that countdown_ names,
        // and the close stops that routine if it still counts as running.
        Closeadbbreakzandt();
    } else {
        restoreBreakTimeScale();  // something else took the overlay down
    }
}

engine::Routine AdsManager::showPellarZandtInterAdBreak() {
    // The wait ends while the timer reads 2, so the interstitial opens during the countdown.
    co_await engine::WaitSeconds{kBreakShowSeconds};
    if (EnsureAdsReady()) ShowPellarZandtInter();
}

void AdsManager::Closeadbbreakzandt() {
    adBreakOff();
    setTimerText("3");
    if (countdownRunning()) engine().routines().stop(countdown_);
    countdown_ = {};
    restoreBreakTimeScale();
}

void AdsManager::restoreBreakTimeScale() {
    // An empty value means that no break holds the time scale. A second close therefore leaves
    // alone whatever scale the game has set since.
    if (!breakTimeScale_) return;
    timeControl().setTimeScale(*breakTimeScale_);
    breakTimeScale_.reset();
}

}  // namespace game
