/*
 * On each update, every binding whose key is down calls its named method on its target; a missing
 * target logs a warning instead.
 */
#include "content/devices/DeviceKeys.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"

namespace content::devices {

void DeviceKeys::update() {
    for (const Binding& b : bindings) {
        if (!input().keyDown(b.key)) continue;
        if (engine::Component* target = b.target.get())
            target->call(b.method);
        else
            log().warning("{0}: the key {1} has no target", gameObject().name(), b.key);
    }
}

}  // namespace content::devices
