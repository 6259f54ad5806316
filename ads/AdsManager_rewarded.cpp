// AdsManager: the first SDK's rewarded ad and rewarded interstitial, and the rewarded show over
// both networks. The game grants no reward of its own: the payout only writes its line.
#include "ads/AdsManager.h"
#include "ads/ZandtAds.h"

namespace game {

using engine::services::AdError;
using engine::services::AdRequest;
using engine::services::AdValue;
using engine::services::Reward;

// ------------------------------------------------------------------ rewarded ad

void AdsManager::RequestRewardBasedVideo(std::string rewardedID) {
    // When the guard refuses, the current ad stays in place and the request is dropped; a later
    // show or event has to ask again.
    if (!EnsureAdsReady()) return;
    auto* ads = sdk();
    if (!ads) return;
    caught("rewarded request", [&] {
        // The new ad takes the member's place before it has loaded, so until the load ends
        // isLoaded is false and a show call asks for another ad instead of showing.
        rewardedAd = ads->createRewarded(std::move(rewardedID));
        rewardedAd->loadAd(AdRequest{});
        // The handlers go through onGameThread, so they may touch the facade's members without a
        // lock, and an event that outlives the facade is dropped.
        rewardedAd->onAdLoaded += onGameThread(&AdsManager::HandleRewardedAdLoaded);
        rewardedAd->onAdFailedToLoad += onGameThread(&AdsManager::HandleRewardedAdFailedToLoad);
        rewardedAd->onAdOpening += onGameThread(&AdsManager::HandleRewardedAdOpening);
        rewardedAd->onAdFailedToShow += onGameThread(&AdsManager::HandleRewardedAdFailedToShow);
        rewardedAd->onUserEarnedReward += onGameThread(&AdsManager::HandleUserEarnedReward);
        rewardedAd->onAdClosed += onGameThread(&AdsManager::HandleRewardedAdClosed);
    });
}

void AdsManager::ShowRewardBasedVideo() {
    if (!EnsureAdsReady()) return;
    caught("rewarded show", [this] {
        // A request made here does not lead to a show by itself: the load handler just logs, and
        // the caller has to call again.
        if (rewardedAd && rewardedAd->isLoaded())
            rewardedAd->show();
        else
            RequestRewardBasedVideo(RewardedVideoID);
    });
}

void AdsManager::ShowRewardVideo(std::string rewType) {
    if (!EnsureAdsReady()) return;
    // The type is stored after the guard, so a refused call leaves the one from the last accepted
    // call. It is stored even if the call below ends in a request and shows nothing.
    rewardType = std::move(rewType);
    ShowzandtpellarRewardVideo();
}

void AdsManager::ShowzandtpellarRewardVideo() {
    // The second network is preferred here, while the interstitial show tries the first SDK before
    // it.
    if (!EnsureAdsReady()) return;
    caught("rewarded show over both networks", [this] {
        // On a low-end device the second network never starts, so its flag stays down.
        ZandtAds* second = ZandtAds::Instance(engine());
        if (!second) debugLine("AdsManager: no ZandtAds in the loaded scenes");
        if (second && second->rewardReady) {
            second->ShowRewardedAd();
            return;
        }
        // With nothing ready on either side, the request goes to the first SDK alone; unlike the
        // interstitial show, this does not ask the second network to load.
        if (rewardedAd && rewardedAd->isLoaded())
            rewardedAd->show();
        else
            RequestRewardBasedVideo(RewardedVideoID);
    });
}

void AdsManager::GiveReward() {
    if (!EnsureAdsReady()) return;
    // An unset action is skipped. HandleUserEarnedReward does not come through here, so an earned
    // reward on the first SDK does not run this action.
    if (RewardVideoCompletedAction) caught("reward action", RewardVideoCompletedAction);
}

void AdsManager::HandleRewardedAdLoaded() {
    log().info("HandleRewardedAdLoaded event received");
}

void AdsManager::HandleRewardedAdFailedToLoad(const AdError& error) {
    // A failed load is not repeated from here, unlike the interstitial's. The member keeps an ad
    // that is not loaded, so the next show call makes the new request.
    log().info("HandleRewardedAdFailedToLoad event received with message: " + error.message);
}

void AdsManager::HandleRewardedAdOpening() {
    log().info("HandleRewardedAdOpening event received");
}

void AdsManager::HandleRewardedAdFailedToShow(const AdError& error) {
    log().info("HandleRewardedAdFailedToShow event received with message: " + error.message);
    // An ad that could not be shown is replaced right away, so that a later show call can find a
    // loaded one.
    if (EnsureAdsReady()) RequestRewardBasedVideo(RewardedVideoID);
}

void AdsManager::HandleUserEarnedReward(const Reward& reward) {
    // The amount fills {0} and the type {1}. The test looks for the text up to the amount, so a
    // change of wording has to be made there too.
    log().info("HandleRewardedAdRewarded event received for {0} {1}", reward.amount, reward.type);
}

void AdsManager::HandleRewardedAdClosed() {
    // The line is written before the guard, so the close is logged even when the facade is not
    // ready and no new ad is requested.
    log().info("HandleRewardedAdClosed event received");
    if (!EnsureAdsReady()) return;
    caught("rewarded close", [this] {
        // The spent ad is destroyed and the member emptied before the next request fills it. With
        // the start-up request, one shown and closed ad makes two creates and one destroy.
        if (rewardedAd) rewardedAd->destroy();
        rewardedAd.reset();
        RequestRewardBasedVideo(RewardedVideoID);
    });
}

// ------------------------------------------------------------------ rewarded interstitial

void AdsManager::RequestRewardVideoInter(std::string RInterId) {
    // This format has no object to hold while it loads: the SDK hands the finished ad to
    // adLoadCallback. Until then rewardedInterstitialAd stays as it was.
    if (!EnsureAdsReady()) return;
    auto* ads = sdk();
    if (!ads) return;
    caught("rewarded interstitial request", [&] {
        ads->loadRewardedInterstitial(std::move(RInterId), AdRequest{},
                                      onGameThread(&AdsManager::adLoadCallback));
    });
}

void AdsManager::adLoadCallback(std::shared_ptr<engine::services::RewardedInterstitialAd> ad,
                                std::optional<AdError> error) {
    if (error || !ad) return;  // not logged and not retried: the chain ends here
    // The member becomes the owner first, and the handlers are then attached through it, since the
    // moved-from parameter is empty after this line.
    rewardedInterstitialAd = std::move(ad);
    auto& r = *rewardedInterstitialAd;
    r.onAdFailedToPresentFullScreenContent += onGameThread(&AdsManager::HandleAdFailedToPresent);
    r.onAdDidPresentFullScreenContent += onGameThread(&AdsManager::HandleAdDidPresent);
    r.onAdDidDismissFullScreenContent += onGameThread(&AdsManager::HandleAdDidDismiss);
    r.onPaidEvent += onGameThread(&AdsManager::HandlePaidEvent);
}

void AdsManager::ShowRewardedInterstitialAd() {
    // Without an ad the call does nothing, not even a request; new ads come from the loading
    // sequence and from the handlers below. It does not ask the guard either, so a stored ad is
    // passed to the SDK whatever the connection state.
    if (!rewardedInterstitialAd) return;
    caught("rewarded interstitial show", [this] {
        rewardedInterstitialAd->show(onGameThread(&AdsManager::userEarnedRewardCallback));
    });
}

// The show call takes a reward callback, and this one is deliberately without effect: earning the
// reward changes nothing in the facade.
void AdsManager::userEarnedRewardCallback(const Reward& /*reward*/) {}

void AdsManager::HandleAdFailedToPresent(const AdError& /*error*/) {
    log().info("Rewarded interstitial ad has failed to present.");
    // The next ad arrives through adLoadCallback. If that load fails too, no further request
    // follows from it.
    if (EnsureAdsReady()) RequestRewardVideoInter(RewardInterId);
}

void AdsManager::HandleAdDidPresent() {
    log().info("Rewarded interstitial ad has presented.");
}

void AdsManager::HandleAdDidDismiss() {
    log().info("Rewarded interstitial ad has dismissed presentation.");
    if (!EnsureAdsReady()) return;
    caught("rewarded interstitial dismissal", [this] {
        // Emptied with the destroy, so that no show hands the spent ad back to the SDK.
        if (rewardedInterstitialAd) rewardedInterstitialAd->destroy();
        // The request's answer comes later through the game thread, so from here until then
        // ShowRewardedInterstitialAd returns at its first check.
        rewardedInterstitialAd.reset();
        RequestRewardVideoInter(RewardInterId);
    });
}

void AdsManager::HandlePaidEvent(const AdValue& /*value*/) {
    // The value is left unused; the event leaves just this line in the log.
    log().info("Rewarded interstitial ad has received a paid event.");
}

}  // namespace game
