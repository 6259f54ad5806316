// Puts a step's contact runs in pair-key order, runs of one key in the order they came: the
// order the contact pass delivers in. Each key, with the run's place, is packed into one
// integer so that the sort compares single words; a world whose serials are too long for that
// is sorted by key the ordinary way, to the same order. Internal to engine/physics.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace engine {

/// Scratch of sortByPairKey, kept by the caller so that a step's sort allocates nothing.
struct PairKeyScratch {
    std::vector<uint64_t> packed;
    std::vector<uint32_t> counts;
};

/// Sorts `items` by `keyOf(item)`, a pair key (two 32-bit serials, the lower one first),
/// keeping the order of items with equal keys. `sorted` is scratch.
template <class T, class KeyOf>
void sortByPairKey(std::vector<T>& items, KeyOf keyOf, PairKeyScratch& scratch,
                   std::vector<T>& sorted) {
    // Buckets an item may cost in the bucketed sort, and moves in its insertion sort before
    // the words are sorted whole instead.
    constexpr uint64_t kBucketsPerItem = 4;
    constexpr uint64_t kMovesPerItem = 8;
    const size_t n = items.size();
    if (n < 2) return;
    uint64_t halves = 0;  // every serial's bits
    uint32_t firstMin = UINT32_MAX, firstMax = 0;
    for (const T& t : items) {
        const uint64_t k = keyOf(t);
        const auto first = uint32_t(k >> 32);
        halves |= first | (k & 0xffffffffu);
        firstMin = std::min(firstMin, first);
        firstMax = std::max(firstMax, first);
    }
    const int serialBits = std::bit_width(halves);
    const int placeBits = std::bit_width(uint64_t(n - 1));
    if (2 * serialBits + placeBits > 64) {
        std::stable_sort(items.begin(), items.end(),
                         [&](const T& x, const T& y) { return keyOf(x) < keyOf(y); });
        return;
    }
    // Key order is the order of (lower serial, higher serial); the place breaks ties.
    std::vector<uint64_t>& packed = scratch.packed;
    packed.resize(2 * n);
    for (size_t i = 0; i < n; ++i) {
        const uint64_t k = keyOf(items[i]);
        packed[i] = ((((k >> 32) << serialBits) | (k & 0xffffffffu)) << placeBits) | i;
    }
    uint64_t* order = packed.data();
    const uint64_t span = uint64_t(firstMax) - firstMin + 1;
    if (span <= kBucketsPerItem * n) {
        // Bucketed by the lower serial, in place order; what is left out of order lies
        // within a bucket, which an insertion sort puts right in few moves (mostly).
        std::vector<uint32_t>& counts = scratch.counts;
        counts.assign(size_t(span) + 1, 0);
        const int firstShift = serialBits + placeBits;
        for (size_t i = 0; i < n; ++i)
            ++counts[size_t((packed[i] >> firstShift) - firstMin) + 1];
        for (size_t b = 1; b <= span; ++b)
            counts[b] += counts[b - 1];
        order = packed.data() + n;
        for (size_t i = 0; i < n; ++i)
            order[counts[size_t((packed[i] >> firstShift) - firstMin)]++] = packed[i];
        uint64_t movesLeft = kMovesPerItem * n;
        for (size_t i = 1; i < n; ++i) {
            const uint64_t v = order[i];
            size_t j = i;
            for (; j > 0 && order[j - 1] > v && movesLeft; --j, --movesLeft)
                order[j] = order[j - 1];
            order[j] = v;
            if (!movesLeft) {  // far from sorted: the whole sort, from where this one got
                std::sort(order, order + n);
                break;
            }
        }
    } else {
        std::sort(order, order + n);
    }
    const uint64_t placeMask = (uint64_t(1) << placeBits) - 1;
    sorted.clear();
    for (size_t i = 0; i < n; ++i)
        sorted.push_back(items[size_t(order[i] & placeMask)]);
    items.swap(sorted);
}

}  // namespace engine
