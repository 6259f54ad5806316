// What every stand-in shares: the engine's log and clock, the settings, the worker its
// callbacks run on, the call record and the screen.
#pragma once

#include <string>

#include "engine/services/CallRecord.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/ServiceWorker.h"
#include "engine/services/StandInScreen.h"

namespace engine {
class Log;
}

namespace engine::services {

struct StandInContext {
    Log& log;
    const ServiceSettings& settings;
    ServiceWorker& worker;
    CallRecord& calls;
    StandInScreen& screen;

    float delay(DelayStep step) const { return settings.delay(step); }
    bool offline() const { return settings.network() == NetworkSetting::Offline; }
    /// After a delay, on the worker.
    void later(DelayStep step, ServiceWorker::Task task) const {
        worker.schedule(delay(step), std::move(task));
    }
    /// At the worker's next pass: events a call causes at once, but never inside it.
    void soon(ServiceWorker::Task task) const { worker.schedule(0, std::move(task)); }
};

}  // namespace engine::services
