// The desktop keys of a yard's binding panel: each key, pressed, makes the same call as its
// touch button.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace content::devices {

class DeviceKeys : public engine::Behaviour<DeviceKeys> {
public:
    struct Binding {
        std::string key;  ///< a key name as engine Input knows it
        engine::Ref<engine::Component> target;
        std::string method;
    };
    std::vector<Binding> bindings;

    void update() override;
};

}  // namespace content::devices
