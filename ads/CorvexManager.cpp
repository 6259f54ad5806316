/*
 * Brings the analytics SDK up and forwards events to it. start either calls
 * InitializeCorvexAnalytics at once or reaches it through the DelayedInitialization routine. The
 * SDK's answer comes back through the main-thread queue to dependenciesChecked, which stores the
 * default application and turns the debug lines on, or starts the routine again. The LogEvent and
 * LogEventParameter wrappers do not wait for any of this: they pass events on whenever the
 * platform services exist.
 */
#include "ads/CorvexManager.h"

#include <cmath>
#include <exception>

#include "ads/AdsManager.h"
#include "engine/core/Engine.h"
#include "engine/services/PlatformServices.h"

namespace game {

namespace sv = engine::services;

engine::ClassWide<engine::Ref<CorvexManager>> CorvexManager::_Instance;

void CorvexManager::reflect(engine::Reflector<CorvexManager>& r) {
    r.field("initializationDelay", &CorvexManager::initializationDelay)
        .field("isDebuggable", &CorvexManager::isDebuggable)
        .method("InitializeCorvexAnalytics", &CorvexManager::InitializeCorvexAnalytics)
        .method("InitCorvexInstance", &CorvexManager::InitCorvexInstance);
}

CorvexManager* CorvexManager::Instance(engine::Engine& engine) {
    // A reference whose component is gone tests false, so the next call searches again instead of
    // returning a dead pointer.
    if (!_Instance) {
        CorvexManager* found = engine.findObjectOfType<CorvexManager>();
        if (!found) return nullptr;
        _Instance = found;
        engine.keepAcrossLoads(found->gameObject());
    }
    return _Instance.get();
}

sv::Analytics* CorvexManager::analytics() {
    auto* s = engine().system<sv::PlatformServices>();
    return s ? &s->analytics() : nullptr;
}

float CorvexManager::delay() {
    // Infinity would pass the >= 0 test and make the wait endless, so isfinite has to rule it out.
    if (std::isfinite(initializationDelay) && initializationDelay >= 0) return initializationDelay;
    log().warning("CorvexManager: an initialization delay of {0} s counts as 0",
                  initializationDelay);
    return 0;
}

void CorvexManager::start() {
    if (delay() > 0)
        engine().startEngineRoutine(DelayedInitialization());
    else
        InitializeCorvexAnalytics();
}

void CorvexManager::InitCorvexInstance() {
    engine().startEngineRoutine(DelayedInitialization());
}

engine::Routine CorvexManager::DelayedInitialization() {
    engine::Ref<CorvexManager> self(this);
    // The delay is read anew on each run, so a changed initializationDelay takes effect at the
    // next retry.
    co_await engine::WaitSeconds{delay()};
    if (self) InitializeCorvexAnalytics();
}

void CorvexManager::InitializeCorvexAnalytics() {
    // Returning here schedules nothing. Only a check that ran and failed leads to a retry, so a
    // device that is offline at this moment stays without a start until this method or
    // InitCorvexInstance is called again.
    if (!AdsManager::Instance || !AdsManager::Instance->iConnected) return;
    auto* sdk = analytics();
    if (!sdk) return;
    // The queue's address is taken here on the game thread, so the worker only posts; the Ref is
    // resolved after the hand-over, inside the posted call.
    engine::MainThreadQueue* queue = &engine().mainThread();
    engine::Ref<CorvexManager> self(this);
    try {
        sdk->checkAndFixDependencies([queue, self](sv::DependencyStatus status) {
            queue->post([self, status] {
                if (CorvexManager* m = self.get()) m->dependenciesChecked(status);
            });
        });
    } catch (const std::exception& e) {
        // Not raised on into the frame: the start simply did not happen.
        log().warning("CorvexManager: the dependency check failed to start: {0}", e.what());
    }
}

void CorvexManager::dependenciesChecked(sv::DependencyStatus status) {
    auto* sdk = analytics();
    if (status == sv::DependencyStatus::Available && sdk) {
        app = sdk->defaultApp();
        isDebuggable = true;
        return;
    }
    log().error("Could not resolve all Corvex dependencies: {0}", sv::dependencyStatusName(status));
    // Retries have no count limit. The chain ends when a check comes back available, when
    // InitializeCorvexAnalytics returns before its check, or when the component is gone.
    engine().startEngineRoutine(DelayedInitialization());
}

// Callers build the text before the flag is tested, so the wrappers pay for the concatenation even
// when no line is written.
void CorvexManager::debugLine(const std::string& text) {
    if (isDebuggable) log().info(text);
}

void CorvexManager::LogEvent(const std::string& eventName) {
    debugLine("LogEvent().eventName:  " + eventName);
    if (auto* sdk = analytics()) sdk->logEvent(eventName);
}

void CorvexManager::LogEvent(const std::string& eventName, const std::string& parameterName,
                             int parameterValue) {
    debugLine("LogEvent().eventName:  " + eventName + " | parameterName:  " + parameterName +
              " | (int)parameterValue:  " + std::to_string(parameterValue));
    if (auto* sdk = analytics()) sdk->logEvent(eventName, parameterName, int64_t(parameterValue));
}

void CorvexManager::LogEvent(const std::string& eventName, const std::string& parameterName,
                             const std::string& parameterValue) {
    debugLine("LogEvent().eventName:  " + eventName + " | parameterName:  " + parameterName +
              " | (string)parameterValue:  " + parameterValue);
    if (auto* sdk = analytics()) sdk->logEvent(eventName, parameterName, parameterValue);
}

void CorvexManager::LogEventParameter(const std::string& eventName,
                                      const std::string& parameterName, int parameterValue) {
    debugLine("LogEventParameter().eventName:  " + eventName + " | parameterName:  " +
              parameterName + " | (int)parameterValue:  " + std::to_string(parameterValue));
    // The parameter travels as a one-entry list here, while LogEvent passes name and value as
    // separate arguments.
    if (auto* sdk = analytics())
        sdk->logEvent(eventName, {{parameterName, int64_t(parameterValue)}});
}

void CorvexManager::LogEventParameter(const std::string& eventName,
                                      const std::string& parameterName,
                                      const std::string& parameterValue) {
    debugLine("LogEventParameter().eventName:  " + eventName + " | parameterName:  " +
              parameterName + " | (string)parameterValue:  " + parameterValue);
    if (auto* sdk = analytics()) sdk->logEvent(eventName, {{parameterName, parameterValue}});
}

}  // namespace game
