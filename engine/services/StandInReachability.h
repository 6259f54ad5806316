// The local reachability checker: a check ends after `delay.check` with the status the
// `network` setting gives at that moment; nothing is probed.
#pragma once

#include <atomic>

#include "engine/services/Reachability.h"
#include "engine/services/StandInContext.h"

namespace engine::services {

class StandInReachability : public Reachability {
public:
    explicit StandInReachability(StandInContext ctx) : ctx_(ctx) {}

    void startCheck() override;
    bool checking() const override { return checking_; }
    ReachabilityStatus status() const override { return status_; }
    NetworkReachability internetReachability() const override;

private:
    StandInContext ctx_;
    std::atomic<bool> checking_ = false;
    std::atomic<ReachabilityStatus> status_ = ReachabilityStatus::PendingCheck;
};

}  // namespace engine::services
