/*
 * Fills the given bindings with the keyboard and mouse controls, tying each key or button to the
 * input name that the game reads. The lists are only appended to, so a second call on the same
 * object would double the entries, while the mouse scale and the wheel axis are simply
 * overwritten.
 */
#include "content/input/GameInput.h"

#include <string>

#include "combat/InputControl.h"
#include "content/rig/RigFeel.h"
#include "engine/ui/InputBindings.h"

namespace content::input {

void applyDesktopBindings(engine::InputBindings& b) {
    // Both passes add the same two axis names, so either set of keys drives the same stick; the
    // first letter tells which set it is. The negative key comes first in each entry: A or Left
    // Arrow, then D or Right Arrow.
    for (const char* keys : {"WASD", "arrows"}) {
        const bool wasd = keys[0] == 'W';
        b.keyAxes.push_back(
            {"Joystick Move X", wasd ? "A" : "Left Arrow", wasd ? "D" : "Right Arrow"});
        b.keyAxes.push_back(
            {"Joystick Move Y", wasd ? "S" : "Down Arrow", wasd ? "W" : "Up Arrow"});
    }
    b.keyButtons.insert(b.keyButtons.end(), {{"Jump", "Space"},
                                             {"Reload", "R"},
                                             {"Prone", "C"},
                                             {"Use", "F"},
                                             {"Lean Left", "Q"},
                                             {"Lean Right", "E"},
                                             {"Fire Mode", "B"},
                                             {"Melee Attack", "V"},
                                             {"Toggle Flashlight", "L"},
                                             {"Toggle Deadzone Aiming", "T"},
                                             {"Select Next Weapon", "X"},
                                             {"Select Previous Weapon", "Z"},
                                             {"Drop Weapon", "K"},
                                             {"Throw Grenade", "G"},
                                             {"Select Next Grenade", "H"}});
    // The alternative body's crouch, run and aim (it jumps on "Jump" too).
    b.keyButtons.insert(b.keyButtons.end(), {{"Crouch", "Left Control"}, {"Fire2", "Left Shift"}});
    b.mouseButtons.push_back({"Aim", 1});
    // These three are declared by hand, as the loops at the end take their names from
    // InputControl.
    for (const char* n : {"Crouch", "Fire2", "Aim"})
        b.declaredButtons.emplace_back(n);
    // The orbit camera's zoom: in and out.
    b.keyAxes.push_back({"Camera Zoom", "Page Up", "Page Down"});
    // Digits pick the weapon of that slot.
    for (char d = '1'; d <= '9'; ++d)
        b.keyButtons.push_back({std::string("Select Weapon ") + d, std::string(1, d)});
    b.keyButtons.push_back({"Fire", "Return"});  // the trigger from the keyboard (the mounted gun)
    b.mouseAxisPerPixel = rig::kMouseAxisPerPixel;
    // "Fire" now answers to the left button as well as Return, and button 1 drives both "Zoom" and
    // "Aim".
    b.mouseButtons.insert(b.mouseButtons.end(), {{"Fire", 0}, {"Zoom", 1}});
    b.mouseWheelAxis = "Mouse Scroll Wheel";
    // Declares each listed name whether or not a key above drives it.
    for (std::string_view a : game::InputControl::kAxisNames)
        b.declaredAxes.emplace_back(a);
    for (std::string_view n : game::InputControl::kButtonNames)
        b.declaredButtons.emplace_back(n);
}

}  // namespace content::input
