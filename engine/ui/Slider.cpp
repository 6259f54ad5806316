/*
 * Turns pointer positions into a value, and the value into anchors for the fill and the handle. A
 * drag becomes a fraction of the track and goes through setNormalizedValue to setValue, which has
 * setValueWithoutNotify clamp, store and show it, and then fires the event if the stored value
 * changed.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

float Slider::clampValue(float v) const {
    // std::clamp needs its bounds in order, and minValue may be the larger one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    const float range = maxValue - minValue;
    if (!(std::abs(range) > 0)) return 0;
    // Also works for a reversed range: from 10 to 0, the value 2 gives -8 / -10 = 0.8.
    return std::clamp((value_ - minValue) / range, 0.f, 1.f);
}

void Slider::setValueWithoutNotify(float v) {
    // Infinity is refused as well as NaN; the old value and visuals stay, and the warning needs an
    // engine to log to.
    if (!std::isfinite(v)) {
        if (gameObject().engine())
            log().warning("slider '{0}': value is not a number; kept {1}", gameObject().path(),
                          value_);
        return;
    }
    value_ = clampValue(v);
    updateVisuals();
}

void Slider::setValue(float v) {
    const float before = value_;
    setValueWithoutNotify(v);
    // Compares stored values, after clamping and rounding, so dragging on past the end of the
    // track does not fire again.
    if (value_ != before && gameObject().engine()) invokeWith(onValueChanged, Arg(value_), log());
}

void Slider::dragTo(Vec2 p) {
    if (!isInteractable()) return;
    // The handle moves inside its parent's rect when it has one, else inside the slider.
    Rect area = gameObject().getComponent<RectTransform>()
                    ? gameObject().getComponent<RectTransform>()->screenRect()
                    : Rect{};
    if (RectTransform* h = handleRect.get())
        if (GameObject* parent = h->gameObject().parent())
            if (auto* prt = parent->getComponent<RectTransform>()) area = prt->screenRect();
    float t;
    switch (direction) {
        case SliderDirection::LeftToRight:
            t = area.width > 0 ? (p.x - area.x) / area.width : 0;
            break;
        case SliderDirection::RightToLeft:
            t = area.width > 0 ? (area.right() - p.x) / area.width : 0;
            break;
        case SliderDirection::BottomToTop:
            t = area.height > 0 ? (p.y - area.y) / area.height : 0;
            break;
        default:
            t = area.height > 0 ? (area.top() - p.y) / area.height : 0;
            break;
    }
    setNormalizedValue(std::clamp(t, 0.f, 1.f));
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    auto set = [&](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    // Only the anchors along the slider's axis change. At 0.25 the fill covers 0 to 0.25, or 0.75
    // to 1 when reversed, with the handle at 0.25 or 0.75.
    if (RectTransform* f = fillRect.get()) {
        set(f->anchorMin, reversed ? 1 - t : 0);
        set(f->anchorMax, reversed ? 1 : t);
    }
    if (RectTransform* h = handleRect.get()) {
        set(h->anchorMin, reversed ? 1 - t : t);
        set(h->anchorMax, reversed ? 1 - t : t);
    }
}

}  // namespace engine
