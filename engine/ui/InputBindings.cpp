#include "engine/ui/InputBindings.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Input.h"
#include "engine/ui/InputFeed.h"

namespace engine {

InputBindings InputBindings::defaults() {
    InputBindings b;
    b.keyAxes = {{"Horizontal", "A", "D"},
                 {"Horizontal", "Left Arrow", "Right Arrow"},
                 {"Vertical", "S", "W"},
                 {"Vertical", "Down Arrow", "Up Arrow"}};
    b.declaredAxes = {"Horizontal", "Vertical", b.mouseXAxis, b.mouseYAxis};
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
    if (!mouseWheelAxis.empty()) input.declareAxis(mouseWheelAxis);
}

void InputBindings::feed(const Input& input, const std::array<bool, 3>& mouseOnWorld,
                         InputFeed& out) const {
    if (!enabled) return;
    // With no key held (most frames) every key axis sums to 0, which adds nothing, and no key
    // holds a button: only the mouse buttons are left to read.
    if (input.anyKeyHeld()) feedKeys(input, out);
    for (const MouseButtonBinding& m : mouseButtons)
        if (m.mouseButton >= 0 && m.mouseButton < 3 && mouseOnWorld[size_t(m.mouseButton)] &&
            input.mouseButton(m.mouseButton))
            out.holdButton(m.button);
}

void InputBindings::feedKeys(const Input& input, InputFeed& out) const {
    // Two bindings of one axis (WASD and arrows) held together still give at most 1. A few
    // axes: a list searched in order costs less each frame than a map of names.
    std::vector<std::pair<std::string_view, float>> keys;
    keys.reserve(keyAxes.size());
    for (const KeyAxisBinding& k : keyAxes) {
        const float v =
            (input.key(k.positiveKey) ? 1.f : 0.f) - (input.key(k.negativeKey) ? 1.f : 0.f);
        auto it = std::find_if(keys.begin(), keys.end(),
                               [&](const auto& e) { return e.first == k.axis; });
        if (it == keys.end()) it = keys.insert(keys.end(), {k.axis, 0.f});
        it->second = std::max(-1.f, std::min(1.f, it->second + v));
    }
    for (const auto& [axis, v] : keys)
        if (v != 0) out.addAxis(axis, v);
    for (const KeyButtonBinding& k : keyButtons)
        if (input.key(k.key)) out.holdButton(k.button);
}

}  // namespace engine
