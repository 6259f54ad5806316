// A rewarded interstitial of the first advertising SDK: handed over by its load completion
// once loaded; shown with a reward callback.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/AdTypes.h"
#include "engine/services/Event.h"

namespace engine::services {

class RewardedInterstitialAd {
public:
    using RewardCallback = std::function<void(const Reward&)>;
    /// The ad on success, or the error (and no ad).
    using LoadCallback =
        std::function<void(std::shared_ptr<RewardedInterstitialAd>, std::optional<AdError>)>;

    virtual ~RewardedInterstitialAd() = default;
    virtual const std::string& unitId() const = 0;

    /// Shows the ad; `onReward` runs when it pays out. A destroyed ad shows nothing.
    virtual void show(RewardCallback onReward) = 0;
    virtual void destroy() = 0;
    virtual bool destroyed() const = 0;

    Event<const AdError&> onAdFailedToPresentFullScreenContent;
    Event<> onAdDidPresentFullScreenContent;
    Event<> onAdDidDismissFullScreenContent;
    Event<const AdValue&> onPaidEvent;
};

}  // namespace engine::services
