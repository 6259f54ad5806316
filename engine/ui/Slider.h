// A slider: a value between minValue and maxValue (whole numbers optionally) set by pressing
// and dragging along it; its fill and handle rects follow the value. Setting the value from
// code fires onValueChanged too, with the value as the argument.
#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Behaviour<Slider, Selectable> {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    EventList onValueChanged;       ///< entries without an argument receive the value (float)
    Ref<RectTransform> fillRect;    ///< stretched from the start to the value
    Ref<RectTransform> handleRect;  ///< placed at the value

    float value() const { return value_; }
    /// Clamps (and rounds for whole numbers); a change fires onValueChanged. NaN is refused
    /// with a log line.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    /// The value as 0..1 of the range (0 for an empty range).
    float normalizedValue() const;
    void setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * t); }

    static void reflect(Reflector<Slider>& r) {
        r.field("minValue", &Slider::minValue).field("maxValue", &Slider::maxValue);
    }
    void onEnable() override { updateVisuals(); }
    void onPointerDown(const UiPointer& p) override { dragTo(p.position); }
    void onPointerDrag(const UiPointer& p) override { dragTo(p.position); }

private:
    float clampValue(float v) const;
    void dragTo(Vec2 screen);
    void updateVisuals();
    float value_ = 0;
};

}  // namespace engine
