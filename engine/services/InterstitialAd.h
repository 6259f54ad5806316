// An interstitial of the first advertising SDK: made for one unit id, loaded, shown full
// screen until it is closed, then destroyed by its owner.
#pragma once

#include <string>

#include "engine/services/AdTypes.h"
#include "engine/services/Event.h"

namespace engine::services {

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual const std::string& unitId() const = 0;

    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    /// Shows a loaded ad; an ad that is not loaded (or destroyed) shows nothing.
    virtual void show() = 0;
    virtual void destroy() = 0;
    virtual bool destroyed() const = 0;

    Event<> onAdLoaded;
    Event<const AdError&> onAdFailedToLoad;
    Event<> onAdOpening;
    Event<> onAdClosed;
};

}  // namespace engine::services
