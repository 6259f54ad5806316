// The network reachability checker: a check runs for a while and ends with a status; the
// internet reachability is the platform's current idea of the connection.
#pragma once

#include <string_view>

namespace engine::services {

/// The result of the last finished check.
enum class ReachabilityStatus {
    PendingCheck,     ///< no check has finished yet
    NoDnsConnection,  ///< offline
    WalledGarden,     ///< a sign-in portal answers instead of the internet
    Connected,
};
std::string_view reachabilityName(ReachabilityStatus s);

/// How the platform reaches the internet right now.
enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};
std::string_view networkReachabilityName(NetworkReachability r);

class Reachability {
public:
    virtual ~Reachability() = default;
    /// Starts a check that ends after its delay; does nothing while a check is running.
    virtual void startCheck() = 0;
    virtual bool checking() const = 0;
    /// The status of the last finished check (PendingCheck before the first ends). Any thread.
    virtual ReachabilityStatus status() const = 0;
    virtual NetworkReachability internetReachability() const = 0;
};

}  // namespace engine::services
