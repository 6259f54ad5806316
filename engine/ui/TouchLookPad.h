// A touch-look area: the finger that started on it drags the view. Each frame its drag goes
// to engine Input's look delta (pixels) and to two named axes as pixels x smoothed frame
// time x the float preference named by `sensitivityKey` (content names the game's aiming
// sensitivity there).
#pragma once

#include <string>

#include "engine/ui/Selectable.h"

namespace engine {

class TouchLookPad : public Behaviour<TouchLookPad, Selectable> {
public:
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    std::string sensitivityKey;  ///< a float preference; empty: a multiplier of 1

    /// The drag of this frame so far, pixels.
    Vec2 frameDelta() const { return delta_.value; }

    void onEnable() override;
    void onDisable() override;
    void onPointerDown(const UiPointer& p) override;
    void onPointerDrag(const UiPointer& p) override;
    void onPointerUp(const UiPointer& p) override;
    void feedInput(InputFeed& feed) override;

private:
    // Run-time state; a clone starts released.
    Transient<Vec2> delta_;
    Transient<int64_t> finger_;
    Transient<bool> held_;
};

}  // namespace engine
