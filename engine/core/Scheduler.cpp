#include "engine/core/Scheduler.h"

#include <algorithm>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void Scheduler::schedule(Component& owner, std::string_view method, float delay, float interval,
                         const Arg& arg) {
    const MethodInfo* m = owner.classInfo().findMethod(method);
    if (!m) {
        log_.warning("{0} on '{1}' has no method '{2}' to call", owner.className(),
                     owner.gameObject().name(), method);
        return;
    }
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = uint32_t(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[slot];
    e.owner = &owner;
    e.method = m;
    e.arg = arg;
    e.due = time_.timeAsDouble() + std::max(delay, 0.0f);
    e.interval = interval > 0 ? interval : 0;
    e.order = order_++;
    e.used = true;
    heap_.push_back({e.due, e.order, slot});
    std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
    e.ownerAt = uint32_t(owner.invokeSlots_.size());
    owner.invokeSlots_.push_back(slot);
    auto& same = byMethod_[m];
    e.methodAt = uint32_t(same.size());
    same.push_back(slot);
    ++pending_;
}

void Scheduler::release(uint32_t slot) {
    Entry& e = entries_[slot];
    if (Component* c = e.owner.get()) {
        // Order does not matter: the last entry takes its place instead of shifting.
        auto& slots = c->invokeSlots_;
        uint32_t at = e.ownerAt;
        if (at >= slots.size() || slots[at] != slot) {  // not where it was noted: look
            auto it = std::find(slots.begin(), slots.end(), slot);
            at = uint32_t(it - slots.begin());
        }
        if (at < slots.size()) {
            slots[at] = slots.back();
            entries_[slots[at]].ownerAt = at;
            slots.pop_back();
        }
    }
    free(slot);
}

void Scheduler::free(uint32_t slot) {
    Entry& e = entries_[slot];
    if (auto it = byMethod_.find(e.method); it != byMethod_.end()) {
        auto& slots = it->second;
        const uint32_t at = e.methodAt;
        if (at < slots.size() && slots[at] == slot) {
            slots[at] = slots.back();
            entries_[slots[at]].methodAt = at;
            slots.pop_back();
        }
    }
    e = Entry{};
    free_.push_back(slot);
    --pending_;
}

void Scheduler::cancel(Component& owner, std::string_view method) {
    if (method.empty()) {
        // All of them: unlink them from the owner in one go rather than one search each.
        std::vector<uint32_t> slots;
        slots.swap(owner.invokeSlots_);
        for (uint32_t slot : slots)
            free(slot);
        return;
    }
    // Every entry of the owner was scheduled under the method its class finds by this name.
    // An owner can hold hundreds of entries of other methods, a method a few of this owner
    // and of others: its own list is the one walked, from the back, where swapping the last
    // entry in leaves only entries already looked at behind.
    const MethodInfo* m = owner.classInfo().findMethod(method);
    auto it = m ? byMethod_.find(m) : byMethod_.end();
    if (it == byMethod_.end()) return;
    const auto& slots = it->second;
    for (size_t i = slots.size(); i-- > 0;)
        if (i < slots.size() && entries_[slots[i]].owner.get() == &owner) release(slots[i]);
}

bool Scheduler::isPending(const Component& owner, std::string_view method) const {
    for (uint32_t slot : owner.invokeSlots_)
        if (method.empty() || entries_[slot].method->name == method) return true;
    return false;
}

double Scheduler::dueTime(const Component& owner, std::string_view method) const {
    double best = -1;
    for (uint32_t slot : owner.invokeSlots_) {
        const Entry& e = entries_[slot];
        if (e.method->name == method && (best < 0 || e.due < best)) best = e.due;
    }
    return best;
}

void Scheduler::run() {
    const double now = time_.timeAsDouble() + Time::kClockSlack;
    const uint64_t passOrder = order_;
    while (!heap_.empty()) {
        Key k = heap_.front();
        if (k.due > now || k.order >= passOrder) break;
        std::pop_heap(heap_.begin(), heap_.end(), std::greater<>());
        heap_.pop_back();
        Entry& e = entries_[k.slot];
        if (!e.used || e.order != k.order) continue;  // cancelled, or the slot was reused
        Component* owner = e.owner.get();
        if (!owner) {  // the component is gone: its calls end with it
            release(k.slot);
            continue;
        }
        const MethodInfo* m = e.method;
        Arg arg = e.arg;
        if (e.interval > 0) {
            e.due += e.interval;
            e.order = order_++;
            heap_.push_back({e.due, e.order, k.slot});
            std::push_heap(heap_.begin(), heap_.end(), std::greater<>());
        } else {
            release(k.slot);
        }
        if (Routine r = m->call(*owner, arg)) owner->startRoutine(std::move(r));
    }
}

}  // namespace engine
