// The analytics SDK: a dependency check whose result arrives in a continuation, the default
// application object, and events with parameters. Every logged event writes the info line
// "analytics: NAME", then " KEY=VALUE" for each parameter.
//
// Threads: the continuation runs on the services' worker thread after the check's delay,
// never inside the call. Events may be logged from either thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::services {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
/// The setting's word: "available", "disabled", "invalid", "missing", "permission",
/// "update_required", "updating", "other".
std::string_view dependencyStatusName(DependencyStatus s);

struct AnalyticsParameter {
    std::string name;
    std::variant<int64_t, std::string> value;
};

/// The SDK's application object, handed out once the dependencies are available.
struct AnalyticsApp {
    std::string name;
};

class Analytics {
public:
    using CheckCallback = std::function<void(DependencyStatus)>;

    virtual ~Analytics() = default;
    virtual void checkAndFixDependencies(CheckCallback continuation) = 0;
    virtual AnalyticsApp defaultApp() const = 0;

    /// An empty name is refused with a log line.
    virtual void logEvent(std::string_view name) = 0;
    virtual void logEvent(std::string_view name, std::string_view parameter, int64_t value) = 0;
    virtual void logEvent(std::string_view name, std::string_view parameter,
                          std::string_view value) = 0;
    virtual void logEvent(std::string_view name,
                          const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace engine::services
