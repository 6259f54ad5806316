/*
 * Fires the onClick list only for a release inside an interactable button.
 */
#include "engine/ui/Button.h"

#include "engine/core/Log.h"

namespace engine {

void Button::onPointerUp(const UiPointer& p) {
    if (p.inside) click();
}

void Button::click() {
    if (!isInteractable()) return;
    onClick.invoke(log());
}

}  // namespace engine
