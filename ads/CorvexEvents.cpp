/*
 * Sends named analytics events to the platform services; the scene-start event and the gated event
 * both go through InvokeCorvexEvent, which drops an event with a warning when those services are
 * absent.
 */
#include "ads/CorvexEvents.h"

#include "ads/AdsNames.h"
#include "engine/core/Engine.h"
#include "engine/services/PlatformServices.h"

namespace game {

void CorvexEvents::reflect(engine::Reflector<CorvexEvents>& r) {
    r.method(method::kInvokeCorvexEvent, &CorvexEvents::InvokeCorvexEvent)
        .method(method::kEventCheckForDravemoor, &CorvexEvents::EventCheckForDravemoor);
}

void CorvexEvents::start() {
    InvokeCorvexEvent(kSceneStartEvent);
}

void CorvexEvents::InvokeCorvexEvent(std::string eventName) {
    auto* s = engine().system<engine::services::PlatformServices>();
    if (!s) {
        log().warning("CorvexEvents: no platform services: event '{0}' dropped", eventName);
        return;
    }
    s->analytics().logEvent(eventName);
}

void CorvexEvents::EventCheckForDravemoor(std::string eventName) {
    // The unset test comes first because the second test reads through the reference.
    if (!LockedObject || LockedObject->activeInHierarchy()) return;
    if (engine().device().isDebugBuild()) log().info("in here");
    InvokeCorvexEvent(std::move(eventName));
}

}  // namespace game
