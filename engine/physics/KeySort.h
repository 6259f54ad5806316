// A stable sort of records by their 64-bit `key` member, for the contact pass: a step's
// several hundred pairs, mostly a sensor's, are sorted as single numbers (the key's two
// halves less their lowest values, and the record's place) instead of records compared field
// by field. Internal to engine/physics.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

/// Sorts `items` by `key`, keeping the order of equal keys. `scratch` and `packed` lend their
/// room; `items` may come back holding `scratch`'s.
template <class T>
void sortByKey(std::vector<T>& items, std::vector<T>& scratch, std::vector<uint64_t>& packed) {
    const size_t n = items.size();
    if (n < 2) return;
    uint32_t hiMin = UINT32_MAX, hiMax = 0, loMin = UINT32_MAX, loMax = 0;
    for (const T& t : items) {
        const auto hi = uint32_t(t.key >> 32), lo = uint32_t(t.key);
        hiMin = std::min(hiMin, hi);
        hiMax = std::max(hiMax, hi);
        loMin = std::min(loMin, lo);
        loMax = std::max(loMax, lo);
    }
    const int hiBits = std::bit_width(hiMax - hiMin), loBits = std::bit_width(loMax - loMin);
    const int placeBits = std::bit_width(uint64_t(n - 1));
    if (hiBits + loBits + placeBits > 64) {
        std::stable_sort(items.begin(), items.end(),
                         [](const T& x, const T& y) { return x.key < y.key; });
        return;
    }
    // The place comes last, so that equal keys keep their order.
    const int loShift = placeBits, hiShift = placeBits + loBits;
    packed.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const auto hi = uint64_t(uint32_t(items[i].key >> 32) - hiMin);
        const auto lo = uint64_t(uint32_t(items[i].key) - loMin);
        packed[i] = (hiShift < 64 ? hi << hiShift : 0) | (loShift < 64 ? lo << loShift : 0) | i;
    }
    std::sort(packed.begin(), packed.end());
    const uint64_t placeMask = placeBits ? (uint64_t(1) << placeBits) - 1 : 0;
    scratch.resize(n);
    for (size_t i = 0; i < n; ++i)
        scratch[i] = items[size_t(packed[i] & placeMask)];
    items.swap(scratch);
}

}  // namespace engine
