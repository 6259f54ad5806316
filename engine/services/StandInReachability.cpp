/*
 * Turns the network setting into a reachability status after a delay, with one check running at a
 * time; startCheck() begins it and checking() tells when status() is fresh.
 */
#include "engine/services/StandInReachability.h"

namespace engine::services {

void StandInReachability::startCheck() {
    if (checking_) return;
    checking_ = true;
    ctx_.calls.add("reachability.check");
    ctx_.later(DelayStep::Check, [this] {
        switch (ctx_.settings.network()) {
            case NetworkSetting::Online:
                status_ = ReachabilityStatus::Connected;
                break;
            case NetworkSetting::Offline:
                status_ = ReachabilityStatus::NoDnsConnection;
                break;
            case NetworkSetting::Portal:
                status_ = ReachabilityStatus::WalledGarden;
                break;
        }
        // Cleared after the status is stored, so a caller that sees checking() turn false reads
        // the new result.
        checking_ = false;
    });
}

NetworkReachability StandInReachability::internetReachability() const {
    // A portal still gives the device a network; only offline has none.
    return ctx_.offline() ? NetworkReachability::NotReachable
                          : NetworkReachability::ReachableViaLocalAreaNetwork;
}

}  // namespace engine::services
