/*
 * Collects the drag of the one finger that holds the pad and hands it over in feedInput. Drag
 * events add to delta_, and feedInput turns the sum into a look delta and two axis contributions,
 * then zeroes it, so several moves between two feeds count together and none counts twice.
 */
#include "engine/ui/TouchLookPad.h"

#include "engine/core/Engine.h"
#include "engine/ui/InputFeed.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void TouchLookPad::onEnable() {
    if (!horizontalAxis.empty()) input().declareAxis(horizontalAxis);
    if (!verticalAxis.empty()) input().declareAxis(verticalAxis);
    if (auto* ui = engine().system<UiSystem>()) ui->addControl(*this);
}

void TouchLookPad::onDisable() {
    held_.value = false;
    delta_.value = {};
    if (auto* ui = engine().system<UiSystem>()) ui->removeControl(*this);
}

void TouchLookPad::onPointerDown(const UiPointer& p) {
    if (held_.value) return;  // the first finger owns the pad until it lifts
    held_.value = true;
    finger_.value = p.id;
}

void TouchLookPad::onPointerDrag(const UiPointer& p) {
    if (!held_.value || p.id != finger_.value) return;
    delta_.value += p.delta;
}

void TouchLookPad::onPointerUp(const UiPointer& p) {
    if (p.id == finger_.value) held_.value = false;
}

void TouchLookPad::feedInput(InputFeed& feed) {
    if (delta_.value.x != 0 || delta_.value.y != 0) {
        input().addLookDelta(delta_.value);
        // With a smoothed frame time of 0.02 and a preference of 1.5, k is 0.03, so a 10 pixel
        // drag feeds 0.3.
        const float aim = sensitivityKey.empty() ? 1.f : prefs().getFloat(sensitivityKey);
        const float k = time().smoothDeltaTime() * aim;
        if (!horizontalAxis.empty()) feed.addAxis(horizontalAxis, delta_.value.x * k, false);
        if (!verticalAxis.empty()) feed.addAxis(verticalAxis, delta_.value.y * k, false);
    }
    delta_.value = {};
}

}  // namespace engine
