// An on-screen button read as a named engine axis: while a finger (or the mouse) holds it,
// the axis gets `value` (summed with the other controls and keys on it, clamped to -1..1).
#pragma once

#include <string>

#include "engine/ui/Selectable.h"

namespace engine {

class TouchAxisButton : public Behaviour<TouchAxisButton, Selectable> {
public:
    std::string axisName;  ///< the Input axis it drives; content names it
    float value = 1;       ///< -1..1 while held

    void onEnable() override;
    void onDisable() override;
    void feedInput(InputFeed& feed) override;
};

}  // namespace engine
