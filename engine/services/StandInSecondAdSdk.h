// The local second advertising SDK: it serves the placements "Interstitial_Android" and
// "Rewarded_Android". Initialisation ends after `delay.start` as `second_init` says, loads
// after `delay.load` as `network` and `fill` say; a loaded placement shows once, its
// placeholder up until "Close" (or `close_seconds`).
#pragma once

#include <optional>
#include <set>
#include <string>

#include "engine/services/AdTypes.h"
#include "engine/services/SecondAdSdk.h"
#include "engine/services/StandInContext.h"

namespace engine::services {

class StandInSecondAdSdk : public SecondAdSdk {
public:
    static constexpr double kCompleteSeconds = 5;  ///< s on screen before a show completes

    explicit StandInSecondAdSdk(StandInContext ctx) : ctx_(ctx) {}

    void initialize(std::string gameId, bool testMode,
                    std::weak_ptr<InitializationListener> listener) override;
    bool isInitialized() const override { return initialized_; }
    void load(std::string placementId, std::weak_ptr<LoadListener> listener) override;
    void show(std::string placementId, std::weak_ptr<ShowListener> listener) override;

    bool isReady(const std::string& placementId) const { return ready_.count(placementId) > 0; }
    bool testMode() const { return testMode_; }
    /// The format of a placement the SDK serves; none for any other id.
    static std::optional<AdFormat> placementFormat(std::string_view placementId);

private:
    StandInContext ctx_;
    bool initialized_ = false;
    bool testMode_ = false;
    std::set<std::string> ready_;
};

}  // namespace engine::services
