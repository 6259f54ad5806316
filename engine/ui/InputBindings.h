// The desktop mapping, a table content fills: keys that drive named axes and buttons, mouse
// buttons that hold named buttons, mouse motion as the look axes, the wheel as an axis, and
// the input names the game
// reads (declared, so that reading one that no control drives is not an error). The engine's
// own defaults are only the keyboard axes "Horizontal" and "Vertical" (WASD or the arrows) and
// the mouse look axes; Escape stays the raw back key.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace engine {

class Input;
class InputFeed;

struct KeyAxisBinding {
    std::string axis;
    std::string negativeKey, positiveKey;  ///< key names as engine Input knows them
};

struct KeyButtonBinding {
    std::string button;
    std::string key;
};

struct MouseButtonBinding {
    std::string button;
    int mouseButton = 0;  ///< 0 primary, 1 secondary, 2 middle
};

enum class MouseLook {
    Always,      ///< mouse motion turns the view whenever it does not drag a control
    WhenLocked,  ///< only while the cursor is locked
    Never
};

class InputBindings {
public:
    bool enabled = true;
    std::vector<KeyAxisBinding> keyAxes;
    std::vector<KeyButtonBinding> keyButtons;
    /// Held while the button is down, when the press did not start on a UI control.
    std::vector<MouseButtonBinding> mouseButtons;
    std::string mouseXAxis = "Mouse X", mouseYAxis = "Mouse Y";
    /// Turned by the mouse wheel for the frame it turns: notches, > 0 away from the user.
    /// Empty: the wheel drives nothing.
    std::string mouseWheelAxis;
    float mouseAxisPerPixel = 0.1f;  ///< look-axis units per pixel of mouse motion
    MouseLook mouseLook = MouseLook::Always;
    std::vector<std::string> declaredAxes, declaredButtons;

    /// The keyboard axes and the mouse look axes.
    static InputBindings defaults();

    void declare(Input& input) const;
    /// Adds what the keyboard holds this frame, and each mouse button whose press started
    /// away from the UI (`mouseOnWorld`, by button index).
    void feed(const Input& input, const std::array<bool, 3>& mouseOnWorld, InputFeed& out) const;

private:
    /// What the keys held give: their axes and buttons.
    void feedKeys(const Input& input, InputFeed& out) const;
};

}  // namespace engine
