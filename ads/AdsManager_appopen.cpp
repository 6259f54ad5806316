// AdsManager: the app-open ad, shown behind the ad-break overlay (without its countdown) each
// time the app comes back to the foreground. Neither its request nor its show runs the guard.
#include "ads/AdsManager.h"

namespace game {

using engine::services::AdError;
using engine::services::AdValue;
using engine::services::AppState;

// The answer reaches appOpenLoaded through onGameThread, so the worker never touches _appOpenAd
// directly.
void AdsManager::RequestAppOpenAd(std::string appopenid) {
    auto* ads = sdk();
    if (!ads) return;
    ads->loadAppOpen(std::move(appopenid), engine::services::ScreenOrientation::LandscapeLeft,
                     engine::services::AdRequest{}, onGameThread(&AdsManager::appOpenLoaded));
}

void AdsManager::appOpenLoaded(std::shared_ptr<engine::services::AppOpenAd> ad,
                               std::optional<AdError> error) {
    // A failed load keeps the ad and loadTime from before and does not retry. The next show that
    // finds no ad makes a new request.
    if (error || !ad) {
        log().info("Failed to load the ad. (reason: {0})", error ? error->message : "no ad");
        return;
    }
    // Subscribing once matters because this runs after each load: a second handler would call the
    // show twice for one return to the foreground. Waiting for a loaded ad also means that app
    // state changes before the first load are not followed.
    if (!appStateSubscribed_) {
        if (auto* ads = sdk())
            ads->appStateChanged() += onGameThread(&AdsManager::OnAppStateChanged);
        appStateSubscribed_ = true;
    }
    _appOpenAd = std::move(ad);
    loadTime = std::chrono::system_clock::now();
}

void AdsManager::OnAppStateChanged(AppState state) {
    log().info("App State is " + std::string(engine::services::appStateName(state)));
    if (state == AppState::Foreground) ShowOpenAppAdIfAvailable();
}

void AdsManager::ShowOpenAppAdIfAvailable() {
    // With no ad, or with one already on screen, the call only requests a new one; it does not
    // show that ad when it arrives.
    if (!_appOpenAd || isShowingAd) {
        RequestAppOpenAd(AppOpenAds);
        return;
    }
    // A break already on screen keeps its overlay and countdown text. Otherwise the text is hidden
    // first, so that the overlay appears without a stale number.
    if (!adBreakOn()) {
        if (Timer) Timer->gameObject().setActive(false);
        if (AdsBreak) AdsBreak->setEnabled(true);
    }
    auto& ad = *_appOpenAd;
    // Handlers go on before show, so that none of the events it sets off can be missed.
    ad.onAdDidDismissFullScreenContent +=
        onGameThread(&AdsManager::HandleAdDidDismissFullScreenContent);
    ad.onAdFailedToPresentFullScreenContent +=
        onGameThread(&AdsManager::HandleAdFailedToPresentFullScreenContent);
    ad.onAdDidPresentFullScreenContent +=
        onGameThread(&AdsManager::HandleAdDidPresentFullScreenContent);
    ad.onAdDidRecordImpression += onGameThread(&AdsManager::HandleAdDidRecordImpression);
    ad.onPaidEvent += onGameThread(&AdsManager::HandlePaidEventOpenAd);
    ad.show();
}

// The overlay the show put up comes down with the ad, paid event or not: left up it would
// cover the game for good.
void AdsManager::HandleAdDidDismissFullScreenContent() {
    log().info("Closed app open ad");
    // The used ad is dropped and the flag cleared before the guard runs, so even if the guard
    // refuses, the next foreground event finds no ad and requests one.
    _appOpenAd.reset();
    isShowingAd = false;
    if (adBreakOn()) adBreakOff();
    if (EnsureAdsReady()) RequestAppOpenAd(AppOpenAds);
}

void AdsManager::HandleAdFailedToPresentFullScreenContent(const AdError& error) {
    log().info("Failed to present the ad (reason: {0})", error.message);
    // isShowingAd needs no reset here, since only the present handler raises it.
    _appOpenAd.reset();
    if (adBreakOn()) adBreakOff();
    if (EnsureAdsReady()) RequestAppOpenAd(AppOpenAds);
}

void AdsManager::HandleAdDidPresentFullScreenContent() {
    log().info("Displayed app open ad");
    isShowingAd = true;
}

void AdsManager::HandleAdDidRecordImpression() {
    log().info("Recorded ad impression");
}

void AdsManager::HandlePaidEventOpenAd(const AdValue& value) {
    log().info("Received paid event. (currency: {0}, value: {1}", value.currencyCode, value.value);
    // The paid event may come before or after the dismissal; the check lets whichever is second do
    // nothing.
    if (adBreakOn()) adBreakOff();
}

}  // namespace game
