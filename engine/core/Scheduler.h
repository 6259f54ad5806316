// Delayed and repeated calls by method name, on the game clock.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class Log;
class Time;
struct MethodInfo;

class Scheduler {
public:
    Scheduler(const Time& time, Log& log) : time_(time), log_(log) {}

    /// `interval` > 0 repeats the call; a negative delay counts as 0. Unknown methods are
    /// refused with a log line.
    void schedule(Component& owner, std::string_view method, float delay, float interval,
                  const Arg& arg);
    void cancel(Component& owner, std::string_view method);  ///< empty name: all of owner's
    bool isPending(const Component& owner, std::string_view method) const;
    /// Game time at which the next call of `method` falls due; negative when none.
    double dueTime(const Component& owner, std::string_view method) const;
    size_t pendingCount() const { return pending_; }

    /// Runs every call due by now that was made before this pass began.
    void run();

private:
    struct Entry {
        Ref<Component> owner;
        const MethodInfo* method = nullptr;
        Arg arg;
        double due = 0;
        float interval = 0;
        uint64_t order = 0;
        uint32_t ownerAt = 0;   ///< its index in the owner's list of entries
        uint32_t methodAt = 0;  ///< its index in byMethod_'s list of its method
        bool used = false;
    };
    struct Key {
        double due;
        uint64_t order;
        uint32_t slot;
        bool operator>(const Key& o) const { return due != o.due ? due > o.due : order > o.order; }
    };

    /// Unlinks the entry from its owner, then frees it.
    void release(uint32_t slot);
    /// Takes the entry off its method's list, clears it and gives its slot back (the
    /// owner's list no longer holds it).
    void free(uint32_t slot);

    const Time& time_;
    Log& log_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    /// The pending entries of each method, of every owner: what cancelling by name walks.
    std::unordered_map<const MethodInfo*, std::vector<uint32_t>> byMethod_;
    std::vector<Key> heap_;  ///< min-heap; keys of cancelled entries are skipped when popped
    uint64_t order_ = 0;
    size_t pending_ = 0;
};

}  // namespace engine
