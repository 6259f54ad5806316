// An on-screen stick: the finger that presses it drags its handle within a circle, and the
// offset from the centre (-1..1 on each axis, at most 1 long) is read as two named axes.
#pragma once

#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class VirtualJoystick : public Behaviour<VirtualJoystick, Selectable> {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float range = 0;            ///< canvas units from centre to full tilt; 0: half the rect
    Ref<RectTransform> handle;  ///< follows the finger (anchoredPosition, canvas units)

    /// The stick's reading now.
    Vec2 value() const { return value_.value; }

    void onEnable() override;
    void onDisable() override;
    void onPointerDown(const UiPointer& p) override;
    void onPointerDrag(const UiPointer& p) override { track(p); }
    void onPointerUp(const UiPointer& p) override;
    void feedInput(InputFeed& feed) override;

private:
    void track(const UiPointer& p);
    void setValue(Vec2 v);
    // Run-time state; a clone starts released.
    Transient<Vec2> value_;
    Transient<int64_t> finger_;
    Transient<bool> held_;
};

}  // namespace engine
