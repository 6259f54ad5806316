/*
 * Picks a control's state colour, with disabled winning over pressed, and forwards event calls
 * with the control's value.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Log.h"

namespace engine {

Color Selectable::stateColor() const {
    if (!isInteractable()) return disabledColor;
    return isPressed() ? pressedColor : normalColor;
}

void Selectable::invokeWith(const EventList& list, const Arg& value, Log& log) {
    list.invoke(log, value);
}

}  // namespace engine
