// An on-screen button read as a named engine button: held while a finger (or the mouse)
// that pressed it stays down. Its sprite shows normalColor, or pressedColor while held.
#pragma once

#include <string>

#include "engine/ui/Selectable.h"

namespace engine {

class TouchButton : public Behaviour<TouchButton, Selectable> {
public:
    std::string buttonName;  ///< the Input button it holds; content names it

    void onEnable() override;
    void onDisable() override;
    void onPointerDown(const UiPointer& p) override;
    void onPointerUp(const UiPointer& p) override;
    void feedInput(InputFeed& feed) override;
};

}  // namespace engine
