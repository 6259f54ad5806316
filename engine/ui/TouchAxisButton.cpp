/*
 * While held, adds a fixed value to a named input axis through the UiSystem it registers with when
 * enabled.
 */
#include "engine/ui/TouchAxisButton.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/InputFeed.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void TouchAxisButton::onEnable() {
    if (!axisName.empty()) input().declareAxis(axisName);
    if (auto* ui = engine().system<UiSystem>()) ui->addControl(*this);
}

void TouchAxisButton::onDisable() {
    if (auto* ui = engine().system<UiSystem>()) ui->removeControl(*this);
}

void TouchAxisButton::feedInput(InputFeed& feed) {
    // A NaN or infinite value adds nothing, so it cannot spoil the axis's sum.
    if (isPressed() && !axisName.empty() && std::isfinite(value)) feed.addAxis(axisName, value);
}

}  // namespace engine
