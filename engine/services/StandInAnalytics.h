// The local analytics SDK: the dependency check ends after `delay.dependency` with the
// `analytics` setting's status; events go to the log as "analytics: NAME KEY=VALUE ...".
#pragma once

#include "engine/services/Analytics.h"
#include "engine/services/StandInContext.h"

namespace engine::services {

class StandInAnalytics : public Analytics {
public:
    static constexpr const char* kAppName = "kestrel";

    explicit StandInAnalytics(StandInContext ctx) : ctx_(ctx) {}

    void checkAndFixDependencies(CheckCallback continuation) override;
    AnalyticsApp defaultApp() const override { return {kAppName}; }
    void logEvent(std::string_view name) override;
    void logEvent(std::string_view name, std::string_view parameter, int64_t value) override;
    void logEvent(std::string_view name, std::string_view parameter,
                  std::string_view value) override;
    void logEvent(std::string_view name,
                  const std::vector<AnalyticsParameter>& parameters) override;

private:
    StandInContext ctx_;
};

}  // namespace engine::services
