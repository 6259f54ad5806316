// Starts the analytics SDK: after its delay, and only while the advertising facade reports the
// device online, it runs the SDK's dependency check, and tries again after the same delay when
// the check fails. Its logging wrappers write a debug line before each event once the SDK has
// started.
//
// Threads: the check's continuation arrives on the services' worker and is handed to the game
// thread. The delayed start and its retries are engine routines (they outlive the scene), and
// each first checks that its component is still there.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/services/Analytics.h"

namespace engine {
class Engine;
}

namespace game {

class CorvexManager : public engine::Behaviour<CorvexManager> {
public:
    bool isDebuggable = false;                          ///< the wrappers write their debug lines
    std::optional<engine::services::AnalyticsApp> app;  ///< the SDK's default application
    float initializationDelay = 0;                      ///< s before the start and between retries

    /// The facade of the loaded scenes, kept across scene loads once found; null when none.
    static CorvexManager* Instance(engine::Engine& engine);

    static void reflect(engine::Reflector<CorvexManager>& r);
    void start() override;

    engine::Routine DelayedInitialization();
    void InitializeCorvexAnalytics();
    void InitCorvexInstance();

    void LogEvent(const std::string& eventName);
    void LogEvent(const std::string& eventName, const std::string& parameterName,
                  int parameterValue);
    void LogEvent(const std::string& eventName, const std::string& parameterName,
                  const std::string& parameterValue);
    void LogEventParameter(const std::string& eventName, const std::string& parameterName,
                           int parameterValue);
    void LogEventParameter(const std::string& eventName, const std::string& parameterName,
                           const std::string& parameterValue);

private:
    static engine::ClassWide<engine::Ref<CorvexManager>> _Instance;

    engine::services::Analytics* analytics();
    /// The delay, with a negative or non-finite one counted as 0 (one log line).
    float delay();
    void dependenciesChecked(engine::services::DependencyStatus status);
    void debugLine(const std::string& text);
};

}  // namespace game
