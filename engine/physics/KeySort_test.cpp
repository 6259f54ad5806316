#include "engine/physics/KeySort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace {

struct Item {
    uint64_t key;
    uint32_t place;
};

uint64_t pair(uint64_t lo, uint64_t hi) {
    return (lo << 32) | hi;
}

struct Case {
    const char* name;
    std::vector<uint64_t> keys;
};

/// Keys as the contact pass makes them: serial pairs, many sharing their lower serial, some
/// repeated.
std::vector<uint64_t> contactKeys(size_t n, uint64_t serialSpan) {
    std::vector<uint64_t> keys;
    uint64_t x = 12345;
    for (size_t i = 0; i < n; ++i) {
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        const uint64_t a = 1 + (x >> 33) % serialSpan, b = 1 + (x >> 13) % serialSpan;
        keys.push_back(i % 7 == 3 && !keys.empty() ? keys[i / 2]
                                                   : pair(std::min(a, b), std::max(a, b)));
    }
    return keys;
}

const Case kCases[] = {
    {"Empty", {}},
    {"One", {pair(3, 9)}},
    {"AllEqual", {pair(3, 9), pair(3, 9), pair(3, 9), pair(3, 9)}},
    {"Descending", {pair(9, 10), pair(5, 7), pair(5, 6), pair(1, 2), pair(0, 1)}},
    {"EqualHighHalves", {pair(4, 90), pair(4, 7), pair(4, 90), pair(4, 8), pair(4, 7)}},
    {"EqualLowHalves", {pair(40, 9), pair(4, 9), pair(40, 9), pair(2, 9)}},
    {"WholeRange", {pair(0xffffffffu, 0), pair(0, 0xffffffffu), pair(0, 0), pair(1, 0)}},
    // Both halves' spans and the places take all 64 bits of the number sorted.
    {"FillsSixtyFourBits",
     {pair(0x7fffffff, 0), pair(0, 0x7fffffff), pair(0x7fffffff, 0x7fffffff), pair(0, 0)}},
    {"SeveralHundredPairs", contactKeys(700, 3000)},
    // Serials too far apart to share one number with 1,000 places.
    {"WideSerials", contactKeys(1000, 0xfffffff0u)},
};

class KeySortTest : public ::testing::TestWithParam<Case> {};

// The same order as a stable sort by key: equal keys keep their places.
TEST_P(KeySortTest, OrdersAsAStableSortByKey) {
    std::vector<Item> items;
    for (uint64_t k : GetParam().keys)
        items.push_back({k, uint32_t(items.size())});
    std::vector<Item> expected = items;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Item& a, const Item& b) { return a.key < b.key; });
    std::vector<Item> scratch;
    std::vector<uint64_t> packed;
    sortByKey(items, scratch, packed);
    ASSERT_EQ(items.size(), expected.size());
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].key, expected[i].key) << i;
        EXPECT_EQ(items[i].place, expected[i].place) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeySortTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
