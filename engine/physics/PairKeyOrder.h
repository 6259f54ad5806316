// Puts a step's contact runs in pair-key order, runs of one key in the order they came: the
// order the contact pass delivers in. Most of a step's keys are met again and again under a
// few lower serials, so the keys are first bucketed by their lower serial and then put right
// within the buckets; keys spread too thin for buckets, or buckets too far from ordered, are
// sorted whole. Internal to engine/physics.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

/// Scratch of sortByPairKey, kept by the caller so that a step's sort allocates nothing.
struct PairKeyScratch {
    struct Keyed {
        uint64_t key;
        uint32_t place;
    };
    std::vector<Keyed> order;
    std::vector<uint32_t> counts;
};

/// Sorts `items` by `keyOf(item)`, a pair key (two 32-bit serials, the lower one first),
/// keeping the order of items with equal keys. `sorted` is scratch.
template <class T, class KeyOf>
void sortByPairKey(std::vector<T>& items, KeyOf keyOf, PairKeyScratch& scratch,
                   std::vector<T>& sorted) {
    using Keyed = PairKeyScratch::Keyed;
    // Buckets an item may cost, and moves in the insertion sort within the buckets before the
    // keys are sorted whole instead.
    constexpr uint64_t kBucketsPerItem = 4;
    constexpr uint64_t kMovesPerItem = 8;
    const size_t n = items.size();
    if (n < 2) return;
    uint32_t firstMin = UINT32_MAX, firstMax = 0;
    for (const T& t : items) {
        const auto first = uint32_t(keyOf(t) >> 32);
        firstMin = std::min(firstMin, first);
        firstMax = std::max(firstMax, first);
    }
    std::vector<Keyed>& order = scratch.order;
    order.resize(n);
    auto whole = [&] {
        std::sort(order.begin(), order.end(), [](const Keyed& x, const Keyed& y) {
            return x.key != y.key ? x.key < y.key : x.place < y.place;
        });
    };
    const uint64_t span = uint64_t(firstMax) - firstMin + 1;
    if (span <= kBucketsPerItem * n) {
        // In place order within each bucket; the insertion sort moves an item only past
        // greater keys, so equal keys keep that order.
        std::vector<uint32_t>& counts = scratch.counts;
        counts.assign(size_t(span) + 1, 0);
        for (const T& t : items)
            ++counts[size_t(uint32_t(keyOf(t) >> 32) - firstMin) + 1];
        for (size_t b = 1; b <= span; ++b)
            counts[b] += counts[b - 1];
        for (size_t i = 0; i < n; ++i) {
            const uint64_t k = keyOf(items[i]);
            order[counts[size_t(uint32_t(k >> 32) - firstMin)]++] = {k, uint32_t(i)};
        }
        uint64_t movesLeft = kMovesPerItem * n;
        for (size_t i = 1; i < n; ++i) {
            const Keyed v = order[i];
            size_t j = i;
            for (; j > 0 && order[j - 1].key > v.key && movesLeft; --j, --movesLeft)
                order[j] = order[j - 1];
            order[j] = v;
            if (!movesLeft) {  // far from ordered: the whole sort, from where this one got
                whole();
                break;
            }
        }
    } else {
        for (size_t i = 0; i < n; ++i)
            order[i] = {keyOf(items[i]), uint32_t(i)};
        whole();
    }
    sorted.clear();
    for (const Keyed& k : order)
        sorted.push_back(items[k.place]);
    items.swap(sorted);
}

}  // namespace engine
