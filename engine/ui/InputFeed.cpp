/*
 * Gathers one frame's input by name: axis contributions add up and are clamped on reading, buttons
 * are a set, and clear empties all three containers together.
 */
#include "engine/ui/InputFeed.h"

#include <algorithm>
#include <cmath>

namespace engine {

void InputFeed::addAxis(std::string_view name, float value, bool unit) {
    if (!std::isfinite(value)) return;
    auto it = axes_.find(name);
    if (it == axes_.end()) it = axes_.emplace(std::string(name), 0.f).first;
    it->second += value;
    // One unbounded contribution lifts the clamp for the whole name until clear.
    if (!unit) unbounded_.emplace(name);
}

void InputFeed::holdButton(std::string_view name) {
    buttons_.emplace(name);
}

float InputFeed::axis(std::string_view name) const {
    auto it = axes_.find(name);
    if (it == axes_.end()) return 0;
    return unbounded_.count(name) ? it->second : std::clamp(it->second, -1.f, 1.f);
}

void InputFeed::clear() {
    axes_.clear();
    unbounded_.clear();
    buttons_.clear();
}

}  // namespace engine
