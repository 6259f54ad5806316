/*
 * Keeps one bucket of components per class; each component remembers its bucket and slot, so
 * removal needs no search.
 */
#include "engine/core/ComponentIndex.h"

namespace engine {

void ComponentIndex::add(Component& c) {
    const ClassInfo* info = &c.classInfo();
    auto [at, fresh] = byClass_.try_emplace(info, uint32_t(buckets_.size()));
    if (fresh) buckets_.push_back({info, {}});
    std::vector<Component*>& items = buckets_[at->second].items;
    c.indexBucket_ = at->second;
    c.indexSlot_ = int32_t(items.size());
    items.push_back(&c);
}

void ComponentIndex::remove(Component& c) {
    std::vector<Component*>& items = buckets_[c.indexBucket_].items;
    // The last item fills the gap: removing a from [a, b, c] leaves [c, b]. If c itself is last,
    // the -1 must be written after the move.
    Component* last = items.back();
    items[size_t(c.indexSlot_)] = last;
    last->indexSlot_ = c.indexSlot_;
    items.pop_back();
    c.indexSlot_ = -1;
}

const std::vector<uint32_t>& ComponentIndex::bucketsOf(const ClassInfo& info) const {
    Match& m = matches_[&info];
    // Buckets are never removed, so the scan resumes where it stopped.
    for (; m.seen < buckets_.size(); ++m.seen)
        for (const ClassInfo* k = buckets_[m.seen].info; k; k = k->base)
            if (k == &info) {
                m.buckets.push_back(uint32_t(m.seen));
                break;
            }
    return m.buckets;
}

}  // namespace engine
