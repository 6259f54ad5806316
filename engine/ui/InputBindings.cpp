#include "engine/ui/InputBindings.h"

#include <algorithm>
#include <map>

#include "engine/core/Input.h"
#include "engine/ui/InputFeed.h"

namespace engine {

InputBindings InputBindings::defaults() {
    InputBindings b;
    for (const char* axis : {"Horizontal", "Joystick Move X"}) {
        b.keyAxes.push_back({axis, "A", "D"});
        b.keyAxes.push_back({axis, "Left Arrow", "Right Arrow"});
    }
    for (const char* axis : {"Vertical", "Joystick Move Y"}) {
        b.keyAxes.push_back({axis, "S", "W"});
        b.keyAxes.push_back({axis, "Down Arrow", "Up Arrow"});
    }
    b.keyButtons = {{"Jump", "Space"}, {"Reload", "R"}, {"Fire2", "Left Shift"}};
    b.mouseButtons = {{"Fire", 0}, {"Zoom", 1}, {"Aim", 1}};
    // Every name the player rigs read: the touch layout drives some, the rest read 0.
    b.declaredAxes = {"Horizontal",         "Vertical",        "Joystick Move X", "Joystick Move Y",
                      "Joystick Look X",    "Joystick Look Y", "Mouse X",         "Mouse Y",
                      "Mouse Scroll Wheel", "Xbox R Trigger",  "Xbox L Trigger",  "Xbox Dpad X",
                      "Xbox Dpad Y"};
    b.declaredButtons = {"Left",
                         "Right",
                         "Forward",
                         "Back",
                         "Fire",
                         "Zoom",
                         "Reload",
                         "Fire Mode",
                         "Jump",
                         "Prone",
                         "Lean Left",
                         "Lean Right",
                         "Use",
                         "Toggle Camera",
                         "Throw Grenade",
                         "Melee Attack",
                         "Toggle Flashlight",
                         "Holster Weapon",
                         "Drop Weapon",
                         "Bullet Time",
                         "Toggle Deadzone Aiming",
                         "Help",
                         "Main Menu",
                         "Pause",
                         "Select Next Weapon",
                         "Select Previous Weapon",
                         "Select Next Grenade",
                         "Crouch",
                         "Fire2",
                         "Aim"};
    for (int i = 0; i <= 9; ++i)
        b.declaredButtons.push_back("Select Weapon " + std::to_string(i));
    return b;
}

void InputBindings::declare(Input& input) const {
    for (const std::string& a : declaredAxes)
        input.declareAxis(a);
    for (const std::string& n : declaredButtons)
        input.declareButton(n);
    for (const KeyAxisBinding& k : keyAxes)
        input.declareAxis(k.axis);
    for (const KeyButtonBinding& k : keyButtons)
        input.declareButton(k.button);
    for (const MouseButtonBinding& m : mouseButtons)
        input.declareButton(m.button);
    if (!mouseXAxis.empty()) input.declareAxis(mouseXAxis);
    if (!mouseYAxis.empty()) input.declareAxis(mouseYAxis);
}

void InputBindings::feed(const Input& input, const std::array<bool, 3>& mouseOnWorld,
                         InputFeed& out) const {
    if (!enabled) return;
    // Two bindings of one axis (WASD and arrows) held together still give at most 1.
    std::map<std::string, float, std::less<>> keys;
    for (const KeyAxisBinding& k : keyAxes) {
        const float v =
            (input.key(k.positiveKey) ? 1.f : 0.f) - (input.key(k.negativeKey) ? 1.f : 0.f);
        float& sum = keys[k.axis];
        sum = std::max(-1.f, std::min(1.f, sum + v));
    }
    for (const auto& [axis, v] : keys)
        if (v != 0) out.addAxis(axis, v);
    for (const KeyButtonBinding& k : keyButtons)
        if (input.key(k.key)) out.holdButton(k.button);
    for (const MouseButtonBinding& m : mouseButtons)
        if (m.mouseButton >= 0 && m.mouseButton < 3 && mouseOnWorld[size_t(m.mouseButton)] &&
            input.mouseButton(m.mouseButton))
            out.holdButton(m.button);
}

}  // namespace engine
