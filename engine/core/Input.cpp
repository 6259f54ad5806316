/*
 * Stores input by name and answers what is held and what changed this frame. Writers go through
 * set(), which stamps frame_ on a real change, and the Down and Up readers compare that stamp with
 * frame_, so an edge expires once beginFrame() moves the number on. beginFrame() must therefore
 * run before the frame's writes, or their stamps would already be stale. Asking axis() or the
 * button readers for an unknown name logs it once, while unknown keys and mouse indices read as up
 * silently.
 */
#include "engine/core/Input.h"

#include <cctype>

#include "engine/core/Log.h"

namespace engine {

void Input::declareAxis(std::string_view name) {
    // An axis that already has a value keeps it, since try_emplace leaves an existing entry alone.
    axes_.try_emplace(std::string(name), 0.0f);
}

void Input::declareButton(std::string_view name) {
    buttons_.try_emplace(std::string(name));
}

void Input::warnUnknown(std::string_view name) const {
    // Axes and buttons share this set, so a name missing from both is still logged once.
    if (warned_.insert(std::string(name)).second)
        log_.warning("input '{0}' is not defined; it reads 0", name);
}

float Input::axis(std::string_view name) const {
    auto it = axes_.find(name);
    if (it == axes_.end()) {
        warnUnknown(name);
        return 0;
    }
    return it->second;
}

const Input::State* Input::buttonState(std::string_view name) const {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) {
        warnUnknown(name);
        return nullptr;
    }
    return &it->second;
}

Input::ButtonSlot Input::findButton(std::string_view name) const {
    ButtonSlot s;
    if (auto it = buttons_.find(name); it != buttons_.end()) s.state_ = &it->second;
    return s;
}

const float* Input::findAxis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? nullptr : &it->second;
}

bool Input::button(std::string_view name) const {
    const State* s = buttonState(name);
    return s && s->held;
}

bool Input::buttonDown(std::string_view name) const {
    const State* s = buttonState(name);
    return s && s->downFrame == frame_;
}

bool Input::buttonUp(std::string_view name) const {
    const State* s = buttonState(name);
    return s && s->upFrame == frame_;
}

bool Input::KeyNameLess::operator()(std::string_view a, std::string_view b) const {
    auto skip = [](char c) { return c == ' ' || c == '_'; };
    size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && skip(a[i]))
            ++i;
        while (j < b.size() && skip(b[j]))
            ++j;
        // Separators are skipped before this test, so trailing ones don't count. "Left Shift" and
        // "leftshift" end together and give false both ways, which the map takes as one key;
        // "Left" ends before "Left Shift" and sorts first.
        if (i == a.size() || j == b.size()) return i == a.size() && j < b.size();
        // tolower is undefined for negative values, which a plain char above 127 can be.
        const int x = std::tolower(static_cast<unsigned char>(a[i++]));
        const int y = std::tolower(static_cast<unsigned char>(b[j++]));
        if (x != y) return x < y;
    }
}

bool Input::key(std::string_view name) const {
    auto it = keys_.find(name);
    return it != keys_.end() && it->second.held;
}

bool Input::keyDown(std::string_view name) const {
    auto it = keys_.find(name);
    return it != keys_.end() && it->second.downFrame == frame_;
}

bool Input::keyUp(std::string_view name) const {
    auto it = keys_.find(name);
    return it != keys_.end() && it->second.upFrame == frame_;
}

bool Input::mouseButton(int i) const {
    return i >= 0 && i < 3 && mouse_[i].held;
}

bool Input::mouseButtonDown(int i) const {
    return i >= 0 && i < 3 && mouse_[i].downFrame == frame_;
}

bool Input::mouseButtonUp(int i) const {
    return i >= 0 && i < 3 && mouse_[i].upFrame == frame_;
}

void Input::set(State& s, bool down) {
    // A repeated report is no new press: held since frame 5 and reported down again in frame 6,
    // downFrame stays 5.
    if (down == s.held) return;
    s.held = down;
    (down ? s.downFrame : s.upFrame) = frame_;
}

void Input::setAxis(std::string_view name, float value) {
    auto it = axes_.find(name);
    if (it == axes_.end()) it = axes_.emplace(std::string(name), 0.0f).first;
    it->second = value;
}

void Input::setButton(std::string_view name, bool down) {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) it = buttons_.emplace(std::string(name), State{}).first;
    set(it->second, down);
}

void Input::setKey(std::string_view name, bool down) {
    auto it = keys_.find(name);
    if (it == keys_.end()) it = keys_.emplace(std::string(name), State{}).first;
    // Must come before set(), which overwrites the held flag this compares with.
    if (down != it->second.held) keysHeld_ += down ? 1 : -1;
    set(it->second, down);
}

void Input::setMouseButton(int i, bool down) {
    if (i >= 0 && i < 3) set(mouse_[i], down);
}

void Input::setPointer(bool held, Vec2 position) {
    pointerHeld_ = held;
    pointerPosition_ = position;
}

void Input::beginFrame(int64_t frame) {
    frame_ = frame;
    lookDelta_ = {};
}

}  // namespace engine
