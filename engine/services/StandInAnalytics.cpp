/*
 * Answers the dependency check from the settings and writes each named event as one line to both
 * the call record and the log. The three short logEvent forms wrap their arguments in a parameter
 * list and pass it to the last one, which does the checking and formatting.
 */
#include "engine/services/StandInAnalytics.h"

#include <string>

#include "engine/core/Log.h"

namespace engine::services {

void StandInAnalytics::checkAndFixDependencies(CheckCallback continuation) {
    ctx_.calls.add("analytics.check");
    ctx_.later(DelayStep::Dependency, [this, continuation = std::move(continuation)] {
        // The setting is read when the delay ends, so a change made while the check is pending
        // still counts.
        if (continuation) continuation(ctx_.settings.analytics());
    });
}

void StandInAnalytics::logEvent(std::string_view name) {
    logEvent(name, std::vector<AnalyticsParameter>{});
}

void StandInAnalytics::logEvent(std::string_view name, std::string_view parameter, int64_t value) {
    logEvent(name, {{std::string(parameter), value}});
}

void StandInAnalytics::logEvent(std::string_view name, std::string_view parameter,
                                std::string_view value) {
    logEvent(name, {{std::string(parameter), std::string(value)}});
}

void StandInAnalytics::logEvent(std::string_view name,
                                const std::vector<AnalyticsParameter>& parameters) {
    if (name.empty()) {
        ctx_.log.warning("analytics: an event without a name is refused");
        return;
    }
    std::string line = "analytics: " + std::string(name);
    for (const AnalyticsParameter& p : parameters) {
        line += " " + p.name + "=";
        if (const auto* i = std::get_if<int64_t>(&p.value))
            line += std::to_string(*i);
        else
            line += std::get<std::string>(p.value);
    }
    // Index 11 skips the "analytics: " prefix: an event "win" with level 3 is recorded as
    // "analytics.event win level=3".
    ctx_.calls.add("analytics.event " + line.substr(11));
    ctx_.log.info(line);
}

}  // namespace engine::services
