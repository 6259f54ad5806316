// What the touch controls and the desktop bindings hold this frame: axis values summed by
// name and buttons held by name, before the UI writes the changes into engine Input.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class InputFeed {
public:
    /// Adds to an axis; `unit` axes (sticks, keys) are clamped to -1..1 once summed, look
    /// axes are not.
    void addAxis(std::string_view name, float value, bool unit = true);
    void holdButton(std::string_view name);
    /// The summed (and clamped) value; 0 for a name nobody fed.
    float axis(std::string_view name) const;
    bool button(std::string_view name) const { return buttons_.count(name) > 0; }
    const std::map<std::string, float, std::less<>>& axes() const { return axes_; }
    const std::set<std::string, std::less<>>& buttons() const { return buttons_; }
    void clear();

private:
    std::map<std::string, float, std::less<>> axes_;
    std::set<std::string, std::less<>> unbounded_;
    std::set<std::string, std::less<>> buttons_;
};

}  // namespace engine
