// An app-open ad of the first advertising SDK: handed over by its load completion; shown
// full screen when the app returns to the foreground.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/services/AdTypes.h"
#include "engine/services/Event.h"

namespace engine::services {

class AppOpenAd {
public:
    /// The ad on success, or the error (and no ad).
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)>;

    virtual ~AppOpenAd() = default;
    virtual const std::string& unitId() const = 0;

    /// Shows the ad; a destroyed one shows nothing.
    virtual void show() = 0;
    virtual void destroy() = 0;
    virtual bool destroyed() const = 0;

    Event<> onAdDidDismissFullScreenContent;
    Event<const AdError&> onAdFailedToPresentFullScreenContent;
    Event<> onAdDidPresentFullScreenContent;
    Event<> onAdDidRecordImpression;
    Event<const AdValue&> onPaidEvent;
};

}  // namespace engine::services
