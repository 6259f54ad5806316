// A designer-wired list of calls: each entry names a target (a component, or a game object)
// and a method by name, with an optional argument; invoking it calls them in order.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class GameObject;
class Log;

class EventList {
public:
    struct Entry {
        Ref<Object> target;  ///< a Component, or a GameObject ("SetActive" only)
        std::string method;
        Arg arg;
    };

    /// A method the target's class does not register is logged here, while the scene is
    /// built, and kept (invoking it logs again), so wiring faults show before anyone taps.
    void add(Component& target, std::string method, Arg arg = {});
    /// A game object entry understands "SetActive" with a bool argument.
    void add(GameObject& target, std::string method, Arg arg = {});
    /// Calls every entry in order. Entries whose target is gone are skipped; an unknown
    /// method is a log line.
    void invoke(Log& log) const { invoke(log, Arg{}); }
    /// The same, giving `value` to the entries wired without an argument (a control's new
    /// value).
    void invoke(Log& log, const Arg& value) const;
    bool empty() const { return entries_.empty(); }
    const std::vector<Entry>& entries() const { return entries_; }
    void clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
