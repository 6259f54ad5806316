// Puts a step's contact runs in pair-key order, runs of one key in the order they came: the
// order the contact pass delivers in. Most of a step's keys are met again and again under a
// few lower serials, so the keys are first bucketed by their lower serial and then put right
// within the buckets; keys spread too thin for buckets, or buckets too far from ordered, are
// sorted whole. A step's runs mostly come as they came at the step before (Bullet keeps its
// manifolds in place, resting ones above all): the order of those at the front that match the
// last sort's is taken from it, and only the rest is sorted and merged in. Internal to
// engine/physics.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace engine {

/// Scratch of sortByPairKey, kept by the caller so that a step's sort allocates nothing; it
/// also remembers the last sort, so one scratch serves one sequence of sorts.
struct PairKeyScratch {
    struct Keyed {
        uint64_t key;
        uint32_t place;
    };
    std::vector<Keyed> order, known, merged;
    std::vector<uint32_t> counts;
    /// The last sort's keys in the order they came, and the places in the order it gave.
    std::vector<uint64_t> lastKeys;
    std::vector<uint32_t> lastOrder;
};

namespace pair_key_order {

/// Puts the places [from, n) of `items` in `order` by key, then place.
template <class T, class KeyOf>
void sortFrom(const std::vector<T>& items, KeyOf& keyOf, size_t from, PairKeyScratch& scratch) {
    using Keyed = PairKeyScratch::Keyed;
    // Buckets an item may cost, and moves in the insertion sort within the buckets before the
    // keys are sorted whole instead.
    constexpr uint64_t kBucketsPerItem = 4;
    constexpr uint64_t kMovesPerItem = 8;
    std::vector<Keyed>& order = scratch.order;
    const size_t n = items.size() - from;
    order.resize(n);
    if (n == 0) return;
    if (n == 1) {
        order[0] = {keyOf(items[from]), uint32_t(from)};
        return;
    }
    uint32_t firstMin = UINT32_MAX, firstMax = 0;
    for (size_t i = from; i < items.size(); ++i) {
        const auto first = uint32_t(keyOf(items[i]) >> 32);
        firstMin = std::min(firstMin, first);
        firstMax = std::max(firstMax, first);
    }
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
        for (size_t i = from; i < items.size(); ++i)
            ++counts[size_t(uint32_t(keyOf(items[i]) >> 32) - firstMin) + 1];
        for (size_t b = 1; b <= span; ++b)
            counts[b] += counts[b - 1];
        for (size_t i = from; i < items.size(); ++i) {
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
            order[i] = {keyOf(items[from + i]), uint32_t(from + i)};
        whole();
    }
}

}  // namespace pair_key_order

/// Sorts `items` by `keyOf(item)`, a pair key (two 32-bit serials, the lower one first),
/// keeping the order of items with equal keys. `sorted` is scratch.
template <class T, class KeyOf>
void sortByPairKey(std::vector<T>& items, KeyOf keyOf, PairKeyScratch& scratch,
                   std::vector<T>& sorted) {
    using Keyed = PairKeyScratch::Keyed;
    const size_t n = items.size();
    std::vector<uint64_t>& lastKeys = scratch.lastKeys;
    std::vector<uint32_t>& lastOrder = scratch.lastOrder;
    size_t same = 0;
    while (same < n && same < lastKeys.size() && keyOf(items[same]) == lastKeys[same])
        ++same;
    // The order by key and place of the first `same` items is the last one's without the
    // places past them; the others are sorted apart and merged in behind them on equal keys,
    // as their places are greater.
    std::vector<Keyed>& known = scratch.known;
    known.clear();
    for (uint32_t p : lastOrder)
        if (p < same) known.push_back({lastKeys[p], p});
    pair_key_order::sortFrom(items, keyOf, same, scratch);
    std::vector<Keyed>* order = &scratch.order;
    if (!known.empty()) {
        if (order->empty()) {
            order = &known;
        } else {
            scratch.merged.clear();
            std::merge(known.begin(), known.end(), order->begin(), order->end(),
                       std::back_inserter(scratch.merged),
                       [](const Keyed& x, const Keyed& y) { return x.key < y.key; });
            order = &scratch.merged;
        }
    }
    lastKeys.resize(n);
    for (size_t i = same; i < n; ++i)
        lastKeys[i] = keyOf(items[i]);
    lastOrder.clear();
    for (const Keyed& k : *order)
        lastOrder.push_back(k.place);
    if (n < 2) return;
    sorted.clear();
    for (const Keyed& k : *order)
        sorted.push_back(items[k.place]);
    items.swap(sorted);
}

}  // namespace engine
