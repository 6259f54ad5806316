#include "engine/physics/PairKeyOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {
namespace {

struct KeyedRun {
    uint64_t key;
    uint32_t first;
};

/// The order the runs were sorted in before: by key, then by place.
std::vector<KeyedRun> byKeyAndPlace(std::vector<KeyedRun> runs) {
    std::sort(runs.begin(), runs.end(), [](const KeyedRun& x, const KeyedRun& y) {
        return x.key != y.key ? x.key < y.key : x.first < y.first;
    });
    return runs;
}

struct OrderCase {
    const char* name;
    int runs;
    uint64_t maxSerial;  ///< serials are drawn from 1..maxSerial
};

class PairKeyOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PairKeyOrderTest, SortsByKeyThenPlace) {
    const OrderCase& c = GetParam();
    std::mt19937_64 rng(uint64_t(c.runs) * 7919 + c.maxSerial);
    std::uniform_int_distribution<uint64_t> serial(1, c.maxSerial);
    std::vector<KeyedRun> runs;
    for (int i = 0; i < c.runs; ++i) {
        // Every third run repeats an earlier key: a pair met by two manifolds.
        const uint64_t key =
            i % 3 == 2 ? runs[size_t(i) / 2].key : pairKey(serial(rng), serial(rng));
        runs.push_back({key, uint32_t(i)});
    }
    const std::vector<KeyedRun> want = byKeyAndPlace(runs);
    PairKeyScratch scratch;
    std::vector<KeyedRun> sorted;
    sortByPairKey(
        runs, [](const KeyedRun& r) { return r.key; }, scratch, sorted);
    ASSERT_EQ(runs.size(), want.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        ASSERT_EQ(runs[i].key, want[i].key) << "at " << i;
        ASSERT_EQ(runs[i].first, want[i].first) << "at " << i;
    }
}

// One scratch through many steps, as the contact pass keeps it: each step's runs are the last
// step's changed the way Bullet's manifold list changes (kept, one added at the end, one
// removed by moving the last into its place, a key changed, cut short, emptied, or back as two
// steps before, which a stale memory of the last keys would take for the last), and every
// result must be the plain sort's, whatever the scratch remembers.
TEST(PairKeyOrderSteps, EachStepSortsAsAFreshSort) {
    std::mt19937_64 rng(2026);
    std::uniform_int_distribution<uint64_t> serial(1, 60);
    std::uniform_int_distribution<int> change(0, 9);
    auto freshKey = [&] { return pairKey(serial(rng), serial(rng)); };
    std::vector<uint64_t> keys, last, beforeLast;
    PairKeyScratch scratch;
    std::vector<KeyedRun> sorted;
    for (int step = 0; step < 3000; ++step) {
        const int c = change(rng);
        beforeLast.swap(last);
        last = keys;
        if (c == 7) {
            keys = beforeLast;
        } else if (c == 1 || keys.size() < 3) {
            keys.push_back(freshKey());
        } else if (c == 2) {
            const size_t i = std::uniform_int_distribution<size_t>(0, keys.size() - 1)(rng);
            keys[i] = keys.back();
            keys.pop_back();
        } else if (c == 3) {
            keys[std::uniform_int_distribution<size_t>(0, keys.size() - 1)(rng)] = freshKey();
        } else if (c == 4) {
            keys.push_back(keys[keys.size() / 2]);  // a key met again: ties by place
        } else if (c == 5 && step % 7 == 0) {
            keys.resize(keys.size() / 2);
        } else if (c == 6 && step % 97 == 0) {
            keys.clear();
        }
        std::vector<KeyedRun> runs;
        for (size_t i = 0; i < keys.size(); ++i)
            runs.push_back({keys[i], uint32_t(i)});
        const std::vector<KeyedRun> want = byKeyAndPlace(runs);
        sortByPairKey(
            runs, [](const KeyedRun& r) { return r.key; }, scratch, sorted);
        ASSERT_EQ(runs.size(), want.size()) << "step " << step;
        for (size_t i = 0; i < runs.size(); ++i) {
            ASSERT_EQ(runs[i].key, want[i].key) << "step " << step << " at " << i;
            ASSERT_EQ(runs[i].first, want[i].first) << "step " << step << " at " << i;
        }
    }
}

// Steps whose keys come in key order already or as the last step's, as resting manifolds do:
// the last order reused must be the one these keys need, ties by place included.
TEST(PairKeyOrderSteps, KeysKeptOrComingInOrder) {
    const std::vector<uint64_t> inOrder = {pairKey(1, 2), pairKey(1, 5), pairKey(2, 3),
                                           pairKey(2, 3), pairKey(4, 9)};
    const std::vector<uint64_t> shuffled = {pairKey(4, 9), pairKey(1, 2), pairKey(2, 3),
                                            pairKey(1, 5), pairKey(2, 3)};
    std::vector<uint64_t> longer = inOrder;
    longer.push_back(pairKey(1, 3));
    const std::vector<std::vector<uint64_t>> steps = {
        inOrder, inOrder,         shuffled,        shuffled, shuffled, inOrder,  longer,  longer,
        inOrder, {pairKey(7, 8)}, {pairKey(7, 8)}, {},       {},       shuffled, inOrder, inOrder};
    PairKeyScratch scratch;
    std::vector<KeyedRun> sorted;
    for (size_t step = 0; step < steps.size(); ++step) {
        std::vector<KeyedRun> runs;
        for (size_t i = 0; i < steps[step].size(); ++i)
            runs.push_back({steps[step][i], uint32_t(i)});
        const std::vector<KeyedRun> want = byKeyAndPlace(runs);
        sortByPairKey(
            runs, [](const KeyedRun& r) { return r.key; }, scratch, sorted);
        ASSERT_EQ(runs.size(), want.size()) << "step " << step;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].key, want[i].key) << "step " << step << " at " << i;
            EXPECT_EQ(runs[i].first, want[i].first) << "step " << step << " at " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PairKeyOrderTest,
    ::testing::Values(OrderCase{"None", 0, 10}, OrderCase{"One", 1, 10}, OrderCase{"Two", 2, 3},
                      // Few keys of a lower serial: bucketed by it, then put right within.
                      OrderCase{"DenseSerials", 400, 600},
                      // Buckets too full for that: the whole sort.
                      OrderCase{"FewSerialsManyTies", 300, 4},
                      // Serials too far apart to bucket.
                      OrderCase{"SparseSerials", 400, 20000},
                      // Serials as long as they come, and more runs than buckets may
                      // hold.
                      OrderCase{"LongSerials", 500, (uint64_t(1) << 32) - 1},
                      OrderCase{"ManyRuns", 70000, 1u << 24}),
    [](const ::testing::TestParamInfo<OrderCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace engine
