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
    held_ = false;
    delta_ = {};
    if (auto* ui = engine().system<UiSystem>()) ui->removeControl(*this);
}

void TouchLookPad::onPointerDown(const UiPointer& p) {
    if (held_) return;  // the first finger owns the pad until it lifts
    held_ = true;
    finger_ = p.id;
}

void TouchLookPad::onPointerDrag(const UiPointer& p) {
    if (!held_ || p.id != finger_) return;
    delta_ += p.delta;
}

void TouchLookPad::onPointerUp(const UiPointer& p) {
    if (p.id == finger_) held_ = false;
}

void TouchLookPad::feedInput(InputFeed& feed) {
    if (delta_.x != 0 || delta_.y != 0) {
        input().addLookDelta(delta_);
        const float aim = sensitivityKey.empty() ? 1.f : prefs().getFloat(sensitivityKey);
        const float k = time().smoothDeltaTime() * aim;
        if (!horizontalAxis.empty()) feed.addAxis(horizontalAxis, delta_.x * k, false);
        if (!verticalAxis.empty()) feed.addAxis(verticalAxis, delta_.y * k, false);
    }
    delta_ = {};
}

}  // namespace engine
