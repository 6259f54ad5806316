// A rewarded ad of the first advertising SDK: made for one unit id, loaded, shown full screen;
// it pays out when it was watched long enough.
#pragma once

#include <string>

#include "engine/services/AdTypes.h"
#include "engine/services/Event.h"

namespace engine::services {

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual const std::string& unitId() const = 0;

    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    /// Shows a loaded ad; one that is not loaded raises onAdFailedToShow.
    virtual void show() = 0;
    virtual void destroy() = 0;
    virtual bool destroyed() const = 0;

    Event<> onAdLoaded;
    Event<const AdError&> onAdFailedToLoad;
    Event<> onAdOpening;
    Event<const AdError&> onAdFailedToShow;
    Event<const Reward&> onUserEarnedReward;
    Event<> onAdClosed;
};

}  // namespace engine::services
