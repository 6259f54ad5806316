// Logs analytics events from a scene: "ent_mainMenu" when the scene starts, and the event a
// button names, optionally only while a lock object is hidden.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class CorvexEvents : public engine::Behaviour<CorvexEvents> {
public:
    static constexpr const char* kSceneStartEvent = "ent_mainMenu";

    /// While this object is active in the hierarchy (or unset), EventCheckForDravemoor is
    /// silent.
    engine::Ref<engine::GameObject> LockedObject;

    static void reflect(engine::Reflector<CorvexEvents>& r);
    void start() override;

    void InvokeCorvexEvent(std::string eventName);
    void EventCheckForDravemoor(std::string eventName);
};

}  // namespace game
