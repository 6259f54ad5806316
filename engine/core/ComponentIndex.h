// The components on active objects, by class: the answer of Engine::findObjectsOfType kept up
// to date as objects activate and deactivate and components come and go, so that a search
// for one class reads that class's few entries instead of walking every object.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class ComponentIndex {
public:
    /// Lists `c` under its class while `listed`; a retired component stays out.
    void set(Component& c, bool listed) {
        if (c.indexSlot_ == kRetired || listed == (c.indexSlot_ >= 0)) return;
        if (listed)
            add(c);
        else
            remove(c);
    }
    /// Takes `c` out for good: its teardown has begun.
    void retire(Component& c) {
        if (c.indexSlot_ >= 0) remove(c);
        c.indexSlot_ = kRetired;
    }

    /// Appends every listed T, in no set order: components of T's class, of the classes
    /// derived from it with a Behaviour of their own, and of plain subclasses of those.
    template <class T>
    void collect(std::vector<T*>& out) const {
        for (uint32_t b : bucketsOf(T::info()))
            for (Component* c : buckets_[b].items)
                if (T* t = componentAs<T>(c)) out.push_back(t);
    }

private:
    static constexpr int32_t kRetired = -2;
    struct Bucket {
        const ClassInfo* info;
        std::vector<Component*> items;
    };
    /// The buckets a search for `info` reads, renewed when classes were added since.
    struct Match {
        size_t seen = 0;  ///< buckets looked at
        std::vector<uint32_t> buckets;
    };

    void add(Component& c);
    void remove(Component& c);
    const std::vector<uint32_t>& bucketsOf(const ClassInfo& info) const;

    std::vector<Bucket> buckets_;
    std::unordered_map<const ClassInfo*, uint32_t> byClass_;
    mutable std::unordered_map<const ClassInfo*, Match> matches_;
};

}  // namespace engine
