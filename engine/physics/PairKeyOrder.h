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

/// Sorts `items` by `keyOf(item)`, a pair key (two 32-bit serials), keeping the order of
/// items with equal keys. `packed` and `sorted` are scratch, kept by the caller.
template <class T, class KeyOf>
void sortByPairKey(std::vector<T>& items, KeyOf keyOf, std::vector<uint64_t>& packed,
                   std::vector<T>& sorted) {
    const size_t n = items.size();
    if (n < 2) return;
    uint64_t halves = 0;  // every serial's bits
    for (const T& t : items) {
        const uint64_t k = keyOf(t);
        halves |= (k >> 32) | (k & 0xffffffffu);
    }
    const int serialBits = std::bit_width(halves);
    const int placeBits = std::bit_width(uint64_t(n - 1));
    if (2 * serialBits + placeBits > 64) {
        std::stable_sort(items.begin(), items.end(),
                         [&](const T& x, const T& y) { return keyOf(x) < keyOf(y); });
        return;
    }
    // Key order is the order of (lower serial, higher serial); the place breaks ties.
    packed.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const uint64_t k = keyOf(items[i]);
        packed[i] = ((((k >> 32) << serialBits) | (k & 0xffffffffu)) << placeBits) | i;
    }
    std::sort(packed.begin(), packed.end());
    const uint64_t placeMask = (uint64_t(1) << placeBits) - 1;
    sorted.clear();
    for (const uint64_t p : packed)
        sorted.push_back(items[size_t(p & placeMask)]);
    items.swap(sorted);
}

}  // namespace engine
