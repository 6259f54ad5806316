/*
 * Turns the drag of a single finger into a vector at most 1 long and moves the handle to match. A
 * press claims the stick, drags of that finger update the value through track, and its release or
 * a disable sets the value back to zero. The value reaches the input axes when feedInput is
 * called, so it holds between pointer events while the finger rests.
 */
#include "engine/ui/VirtualJoystick.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/InputFeed.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void VirtualJoystick::onEnable() {
    if (!horizontalAxis.empty()) input().declareAxis(horizontalAxis);
    if (!verticalAxis.empty()) input().declareAxis(verticalAxis);
    if (auto* ui = engine().system<UiSystem>()) ui->addControl(*this);
}

// Lets go of the finger first, so a stick disabled in mid-drag does not come back tilted or held.
void VirtualJoystick::onDisable() {
    held_.value = false;
    setValue({});
    if (auto* ui = engine().system<UiSystem>()) ui->removeControl(*this);
}

void VirtualJoystick::onPointerDown(const UiPointer& p) {
    if (held_.value) return;  // one finger at a time
    held_.value = true;
    finger_.value = p.id;
    // track ignores pointers that do not hold the stick, so the two fields above must be set
    // before this call.
    track(p);
}

void VirtualJoystick::onPointerUp(const UiPointer& p) {
    if (!held_.value || p.id != finger_.value) return;
    held_.value = false;
    setValue({});
}

void VirtualJoystick::track(const UiPointer& p) {
    if (!held_.value || p.id != finger_.value) return;
    auto* rt = gameObject().getComponent<RectTransform>();
    if (!rt) return;
    const Rect& r = rt->screenRect();
    // Pointer positions and the screen rect are in pixels, so a range in canvas units is scaled up
    // here.
    const float reach = range > 0 ? range * uiScale() : std::min(r.width, r.height) * 0.5f;
    // Written as a negation so that a NaN reach is refused as well as an empty rect.
    if (!(reach > 0)) return;
    Vec2 v = (p.position - r.center()) / reach;
    // Beyond the circle only the direction counts: an offset of (3, 4) reaches becomes (0.6, 0.8).
    if (v.sqrLength() > 1) v = v.normalized();
    setValue(v);
}

void VirtualJoystick::setValue(Vec2 v) {
    value_.value = v;
    if (RectTransform* h = handle.get()) {
        const float reach = range > 0 ? range : 0;
        if (reach > 0) {
            h->anchoredPosition = v * reach;
        } else if (auto* rt = gameObject().getComponent<RectTransform>()) {
            const Rect& r = rt->screenRect();
            const float px = std::min(r.width, r.height) * 0.5f;
            // Pixels go back to canvas units. For a 200 x 100 pixel rect at scale 2, a value of
            // 0.5 moves the handle 0.5 * 50 / 2 = 12.5 units, which is 25 pixels on screen.
            h->anchoredPosition = uiScale() > 0 ? v * (px / uiScale()) : Vec2{};
        }
    }
}

void VirtualJoystick::feedInput(InputFeed& feed) {
    if (!horizontalAxis.empty()) feed.addAxis(horizontalAxis, value_.value.x);
    if (!verticalAxis.empty()) feed.addAxis(verticalAxis, value_.value.y);
}

}  // namespace engine
