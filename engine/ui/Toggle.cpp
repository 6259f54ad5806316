/*
 * Keeps an on/off state and its check mark in step, whether code or a press changes it.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Log.h"

namespace engine {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    showGraphic();
    // Fired last, so a listener that reads isOn sees the new state.
    if (gameObject().engine()) invokeWith(onValueChanged, Arg(on), log());
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showGraphic();
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

void Toggle::onEnable() {
    showGraphic();
}

void Toggle::onPointerUp(const UiPointer& p) {
    if (p.inside && isInteractable()) setIsOn(!isOn_);
}

}  // namespace engine
