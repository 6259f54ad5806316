// AdsManager: the standard banner, the smart banner and the medium rectangle. Each view is
// made once, loaded and hidden at once; only the show operations put it on screen.
#include "ads/AdsManager.h"

namespace game {

using engine::services::AdError;

// Makes a view, stores it in the given field and returns that field. The field is a reference, so
// the view is kept even if a later call in the step throws. Without an SDK, or when creation
// itself throws, the field keeps its previous value and that is what the caller gets, possibly
// null.
AdsManager::BannerPtr AdsManager::requestBannerInto(BannerPtr& field, std::string bannerId,
                                                    AdSize adSize, AdPosition adPosition) {
    auto* ads = sdk();
    if (!ads) return field;
    caught("banner request", [&] {
        field = ads->createBanner(std::move(bannerId), adSize, adPosition);
        // Attached before loadAd, so that a quick load result still finds its handlers.
        field->onAdLoaded += onGameThread(&AdsManager::HandleOnAdLoadedBanner);
        field->onAdFailedToLoad += onGameThread(&AdsManager::HandleOnAdFailedToLoadBanner);
        field->onAdOpening += onGameThread(&AdsManager::HandleOnAdOpenedBanner);
        field->onAdClosed += onGameThread(&AdsManager::HandleOnAdClosedBanner);
        field->loadAd(engine::services::AdRequest{});
        field->hide();
    });
    return field;
}

// The three request methods differ only in the field they fill; size and position come from the
// caller.
AdsManager::BannerPtr AdsManager::RequestBanner(std::string bannerId, AdSize adSize,
                                                AdPosition adPosition) {
    return requestBannerInto(normalBannerView, std::move(bannerId), adSize, adPosition);
}

AdsManager::BannerPtr AdsManager::RequestSmartBanner(std::string bannerId, AdSize adSize,
                                                     AdPosition adPosition) {
    return requestBannerInto(smartBannerView, std::move(bannerId), adSize, adPosition);
}

AdsManager::BannerPtr AdsManager::RequestRectBanner(std::string bannerId, AdSize adSize,
                                                    AdPosition adPosition) {
    return requestBannerInto(rectBannerView, std::move(bannerId), adSize, adPosition);
}

// Shows the view in the field, making it first if the loading sequence has not got that far. A new
// view comes back hidden from the request, and the show call right after it makes it visible.
void AdsManager::showBannerKind(BannerPtr& field,
                                BannerPtr (AdsManager::*request)(std::string, AdSize, AdPosition),
                                const std::string& unit, AdSize size, AdPosition position) {
    if (!EnsureAdsReady()) return;
    caught("banner show", [&] {
        // The request already fills this same field, so the assignment stores the pointer it
        // holds; it may still be null, hence the next check.
        if (!field) field = (this->*request)(unit, size, position);
        if (field) field->show();
    });
}

void AdsManager::ShowBanner() {
    showBannerKind(normalBannerView, &AdsManager::RequestBanner, BannerID, AdSize::banner(),
                   BannerPosition);
}

void AdsManager::ShowSmartBanner() {
    // Shares BannerID with the standard banner but has its own size, position and view, so both
    // can be on screen together.
    showBannerKind(smartBannerView, &AdsManager::RequestSmartBanner, BannerID,
                   AdSize::smartBanner(), SmartBannerPosition);
}

void AdsManager::ShowRectBanner() {
    showBannerKind(rectBannerView, &AdsManager::RequestRectBanner, RectBannerId,
                   AdSize::mediumRectangle(), RectBannerPosition);
}

void AdsManager::HideBanner() {
    // Hiding does not go through the guard, so a banner can be taken down while the device is
    // offline. The view is kept for the next show.
    if (normalBannerView) normalBannerView->hide();
}

void AdsManager::HideSmartBanner() {
    if (smartBannerView) smartBannerView->hide();
}

void AdsManager::HideRectBanner() {
    if (rectBannerView) rectBannerView->hide();
}

void AdsManager::HandleOnAdLoadedBanner() {
    log().info("HandleAdLoaded event received");
}

// The error does not tell which of the three views failed, so the handler looks at every field.
// With only the smart view missing, for example, only that one is requested. When the guard
// refuses, nothing is requested here.
void AdsManager::HandleOnAdFailedToLoadBanner(const AdError& error) {
    log().info("HandleFailedToReceiveAd event received with message: " + error.message);
    if (!EnsureAdsReady()) return;
    // Only a kind that has no view yet is asked for; a failed view keeps its field.
    caught("banner re-request", [this] {
        // The returned view can be ignored, because requestBannerInto has already stored it in the
        // field.
        if (!normalBannerView) RequestBanner(BannerID, AdSize::banner(), BannerPosition);
        if (!smartBannerView)
            RequestSmartBanner(BannerID, AdSize::smartBanner(), SmartBannerPosition);
        if (!rectBannerView)
            RequestRectBanner(RectBannerId, AdSize::mediumRectangle(), RectBannerPosition);
    });
}

void AdsManager::HandleOnAdOpenedBanner() {
    log().info("HandleAdOpened event received");
}

void AdsManager::HandleOnAdClosedBanner() {
    log().info("HandleAdClosed event received");
}

}  // namespace game
