// Plain data of the first advertising SDK: formats, sizes, anchors, requests, errors,
// rewards, paid values, app states and the start-up status.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::services {

/// Every format the two SDKs serve; the names are those of the `fill.` and `show.` settings.
enum class AdFormat {
    Banner,
    SmartBanner,
    RectBanner,
    Interstitial,
    Rewarded,
    RewardedInterstitial,
    AppOpen,
    SecondInterstitial,
    SecondRewarded,
};
inline constexpr int kAdFormatCount = 9;
/// "banner", "smart_banner", "rect_banner", "interstitial", "rewarded",
/// "rewarded_interstitial", "app_open", "second_interstitial", "second_rewarded".
std::string_view formatName(AdFormat f);
std::optional<AdFormat> formatFromName(std::string_view name);

/// Screen anchors of banner views.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
std::string_view positionName(AdPosition p);

/// A banner size; `fullWidth` is the smart banner, as wide as the screen.
struct AdSize {
    int width = 320;  ///< px; ignored when fullWidth
    int height = 50;  ///< px
    bool fullWidth = false;

    static AdSize banner() { return {320, 50, false}; }
    static AdSize smartBanner() { return {0, 50, true}; }
    static AdSize mediumRectangle() { return {300, 250, false}; }
    bool operator==(const AdSize&) const = default;
};

/// A load request; the game sends the default one (no keywords, extras or targeting).
struct AdRequest {
    std::vector<std::string> keywords;
};

enum class TagForChildDirectedTreatment { Unspecified, True, False };

/// The SDK-wide request configuration.
struct RequestConfiguration {
    TagForChildDirectedTreatment tagForChildDirectedTreatment =
        TagForChildDirectedTreatment::Unspecified;
    std::vector<std::string> testDeviceIds;
};

/// A load, show or consent failure.
struct AdError {
    int code = 0;
    std::string message;
};

/// What a rewarded ad pays out.
struct Reward {
    double amount = 0;
    std::string type;
};

/// A paid event's value: the currency code and the value as the SDK counts it (micros).
struct AdValue {
    std::string currencyCode;
    int64_t value = 0;
};

/// App states reported by the SDK's app-state events; the numbers are the SDK's.
enum class AppState { Background = 0, Foreground = 1 };
std::string_view appStateName(AppState s);  ///< "Background", "Foreground"

enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight };

/// What the start completion reports.
struct InitializationStatus {
    bool ready = false;       ///< the SDK started and can serve ads
    std::string description;  ///< why not, when not ready
};

}  // namespace engine::services
