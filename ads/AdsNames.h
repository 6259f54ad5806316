// The names the advertising and analytics facades share with the scenes: the facade's ad-break
// objects and the operations that buttons call by name.
#pragma once

#include <string_view>

namespace game {

namespace object {
inline constexpr std::string_view kAdsBreak = "AdsBreak";  ///< the ad-break overlay's canvas
inline constexpr std::string_view kAdsTimer = "Timer";     ///< its countdown text
}  // namespace object

namespace method {
// AdsManager: interstitials and the ad break.
inline constexpr const char* kShowInterstitail = "ShowInterstitail";
inline constexpr const char* kShowPellarZandtInter = "ShowPellarZandtInter";
inline constexpr const char* kHidePellarInterstitial = "HidePellarInterstitial";
inline constexpr const char* kShowZandtAdPellarWithAdBreak = "ShowZandtAdPellarWithAdBreak";
inline constexpr const char* kCloseadbbreakzandt = "Closeadbbreakzandt";
inline constexpr const char* kDummyCall = "DummyCall";
inline constexpr const char* kRequestInterstitial = "requestInterstitial";
// AdsManager: banners.
inline constexpr const char* kShowBanner = "ShowBanner";
inline constexpr const char* kShowSmartBanner = "ShowSmartBanner";
inline constexpr const char* kShowRectBanner = "ShowRectBanner";
inline constexpr const char* kHideBanner = "HideBanner";
inline constexpr const char* kHideSmartBanner = "HideSmartBanner";
inline constexpr const char* kHideRectBanner = "HideRectBanner";
// AdsManager: rewarded formats.
inline constexpr const char* kRequestRewardBasedVideo = "RequestRewardBasedVideo";
inline constexpr const char* kShowRewardBasedVideo = "ShowRewardBasedVideo";
inline constexpr const char* kShowRewardVideo = "ShowRewardVideo";
inline constexpr const char* kShowzandtpellarRewardVideo = "ShowzandtpellarRewardVideo";
inline constexpr const char* kGiveReward = "GiveReward";
inline constexpr const char* kRequestRewardVideoInter = "RequestRewardVideoInter";
inline constexpr const char* kShowRewardedInterstitialAd = "ShowRewardedInterstitialAd";
// AdsManager: the app-open ad.
inline constexpr const char* kRequestAppOpenAd = "RequestAppOpenAd";
inline constexpr const char* kShowOpenAppAdIfAvailable = "ShowOpenAppAdIfAvailable";
// AdsManager: start-up.
inline constexpr const char* kUnlocAllLevels = "UnlocAllLevels";
// CorvexEvents.
inline constexpr const char* kEventCheckForDravemoor = "EventCheckForDravemoor";
inline constexpr const char* kInvokeCorvexEvent = "InvokeCorvexEvent";
}  // namespace method

}  // namespace game
