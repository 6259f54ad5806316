#include "engine/ui/Selectable.h"

#include "engine/core/Log.h"

namespace engine {

Color Selectable::stateColor() const {
    if (!isInteractable()) return disabledColor;
    return isPressed() ? pressedColor : normalColor;
}

void Selectable::invokeWith(const EventList& list, const Arg& value, Log& log) {
    if (list.empty()) return;
    EventList bound;
    for (const EventList::Entry& e : list.entries()) {
        const Arg& arg = std::holds_alternative<std::monostate>(e.arg) ? value : e.arg;
        if (auto* c = dynamic_cast<Component*>(e.target.get())) {
            bound.add(*c, e.method, arg);
        } else if (auto* g = dynamic_cast<GameObject*>(e.target.get())) {
            bound.add(*g, e.method, arg);
        }
    }
    bound.invoke(log);
}

}  // namespace engine
