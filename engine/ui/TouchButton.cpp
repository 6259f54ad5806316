#include "engine/ui/TouchButton.h"

#include "engine/core/Engine.h"
#include "engine/ui/InputFeed.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void TouchButton::onEnable() {
    if (!buttonName.empty()) input().declareButton(buttonName);
    if (auto* ui = engine().system<UiSystem>()) ui->addControl(*this);
}

void TouchButton::onDisable() {
    if (auto* ui = engine().system<UiSystem>()) ui->removeControl(*this);
}

// Presses reach Input at once, so a scripted tap (down and up in one call) still shows as
// pressed and released in this frame.
void TouchButton::onPointerDown(const UiPointer&) {
    if (auto* ui = engine().system<UiSystem>()) ui->setButtonNow(buttonName, true);
}

void TouchButton::onPointerUp(const UiPointer&) {
    if (isPressed()) return;  // another finger still holds it
    if (auto* ui = engine().system<UiSystem>()) ui->setButtonNow(buttonName, false);
}

void TouchButton::feedInput(InputFeed& feed) {
    if (isPressed() && !buttonName.empty()) feed.holdButton(buttonName);
}

}  // namespace engine
