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

struct Case {
    const char* name;
    int runs;
    uint64_t maxSerial;  ///< serials are drawn from 1..maxSerial
};

class PairKeyOrderTest : public ::testing::TestWithParam<Case> {};

TEST_P(PairKeyOrderTest, SortsByKeyThenPlace) {
    const Case& c = GetParam();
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

INSTANTIATE_TEST_SUITE_P(
    Runs, PairKeyOrderTest,
    ::testing::Values(Case{"None", 0, 10}, Case{"One", 1, 10}, Case{"Two", 2, 3},
                      // Few keys of a lower serial: bucketed by it, then put right within.
                      Case{"DenseSerials", 400, 600},
                      // Buckets too full for that: the whole sort.
                      Case{"FewSerialsManyTies", 300, 4},
                      // Serials too far apart to bucket.
                      Case{"SparseSerials", 400, 20000},
                      // Serials as long as they come, and more runs than buckets may
                      // hold.
                      Case{"LongSerials", 500, (uint64_t(1) << 32) - 1},
                      Case{"ManyRuns", 70000, 1u << 24}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace engine
