#include "engine/physics/SensedPairRenewal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace engine {
namespace {

struct Touch {
    uint64_t key;
    int8_t stays;
    uint32_t tag;  ///< of the pair: the same for every touch of a key
};

struct Pair {
    uint64_t key;
    int8_t stays;
    uint32_t tag;
    bool operator==(const Pair&) const = default;
};

Pair pairOf(const Touch& t) {
    return {t.key, t.stays, t.tag};
}

/// What the sort of the contact pass makes of a step's touches: its pairs in key order, each
/// from the first touch of its key, and the places of those that take stays.
struct Sorted {
    std::vector<Pair> pairs;
    std::vector<uint32_t> stays;
};
Sorted sortedPairs(std::vector<Touch> touches) {
    std::stable_sort(touches.begin(), touches.end(),
                     [](const Touch& x, const Touch& y) { return x.key < y.key; });
    Sorted s;
    for (const Touch& t : touches)
        if (s.pairs.empty() || s.pairs.back().key != t.key) {
            if (t.stays > 0) s.stays.push_back(uint32_t(s.pairs.size()));
            s.pairs.push_back(pairOf(t));
        }
    return s;
}

size_t samePrefix(const std::vector<Touch>& x, const std::vector<Touch>& y) {
    size_t i = 0;
    while (i < x.size() && i < y.size() && x[i].key == y[i].key && x[i].stays == y[i].stays)
        ++i;
    return i;
}

using Renewal = SensedPairRenewal<Touch, Pair>;

/// Renews `now` from `last` and checks the results against the sort's; false where the
/// renewal left it to the sort.
bool renewedAsSorted(Renewal& r, const std::vector<Touch>& last, const std::vector<Touch>& now,
                     size_t limit) {
    const Sorted before = sortedPairs(last);
    const Sorted want = sortedPairs(now);
    if (!r.renew(last, now, samePrefix(last, now), before.pairs, before.stays, pairOf, limit))
        return false;
    EXPECT_EQ(r.pairs, want.pairs);
    EXPECT_EQ(r.stays, want.stays);
    std::vector<uint32_t> entered;
    for (uint32_t i = 0; i < want.pairs.size(); ++i)
        if (std::none_of(before.pairs.begin(), before.pairs.end(),
                         [&](const Pair& p) { return p.key == want.pairs[i].key; }))
            entered.push_back(i);
    EXPECT_EQ(r.entered, entered);
    std::vector<Pair> ended;
    for (const Pair& p : before.pairs)
        if (std::none_of(want.pairs.begin(), want.pairs.end(),
                         [&](const Pair& q) { return q.key == p.key; }))
            ended.push_back(p);
    EXPECT_EQ(r.ended, ended);
    return true;
}

struct Case {
    const char* name;
    int touches;
    int changes;  ///< edits from one step to the next
    int steps;
};

class SensedPairRenewalTest : public ::testing::TestWithParam<Case> {};

// Seeded steps as a yard gives them: each step's touches are the last step's with a few found
// (anywhere), lost, moved to another place (a target moved in the world's list) or taking stays
// anew; keys are never reused, as serials are not.
TEST_P(SensedPairRenewalTest, MatchesTheSortStepAfterStep) {
    const Case& c = GetParam();
    std::mt19937 rng(uint32_t(c.touches * 131 + c.changes));
    uint64_t nextKey = 1;
    uint32_t nextTag = 0;
    auto fresh = [&] {
        // Keys out of order, as pair keys of random serials are.
        const uint64_t key = (uint64_t(rng() % 5000) << 32) | nextKey++;
        return Touch{key, int8_t(rng() % 4 == 0), nextTag++};
    };
    std::vector<Touch> last;
    for (int i = 0; i < c.touches; ++i)
        last.push_back(fresh());
    Renewal r;
    int renewed = 0;
    for (int step = 0; step < c.steps; ++step) {
        std::vector<Touch> now = last;
        for (int k = 0; k < c.changes && !now.empty(); ++k) {
            const size_t at = rng() % now.size();
            switch (rng() % 4) {
                case 0:
                    now.insert(now.begin() + ptrdiff_t(at), fresh());
                    break;
                case 1:
                    now.erase(now.begin() + ptrdiff_t(at));
                    break;
                case 2: {
                    const Touch moved = now[at];
                    now.erase(now.begin() + ptrdiff_t(at));
                    now.insert(now.begin() + ptrdiff_t(rng() % (now.size() + 1)), moved);
                    break;
                }
                default:
                    now[at].stays = int8_t(1 - now[at].stays);
            }
        }
        // A limit no edits reach: every step is renewed, and checked.
        if (renewedAsSorted(r, last, now, size_t(4 * (c.touches + c.changes) + 8)))
            ++renewed;
        else
            ADD_FAILURE() << "left to the sort at step " << step;
        if (::testing::Test::HasFailure()) return;
        last = now;
    }
    EXPECT_EQ(renewed, c.steps);
}

INSTANTIATE_TEST_SUITE_P(Steps, SensedPairRenewalTest,
                         ::testing::Values(Case{"Empty", 0, 3, 20}, Case{"OneTouch", 1, 1, 50},
                                           Case{"FewChanges", 200, 2, 300},
                                           Case{"ManyChanges", 400, 40, 100},
                                           Case{"Yard", 1500, 6, 60},
                                           Case{"EverythingMoves", 60, 60, 80}),
                         [](const auto& info) { return std::string(info.param.name); });

// The cases the renewal leaves to the sort, and the ones at its edges it must get right.
TEST(SensedPairRenewal, LeavesTwiceMetKeysAndLargeChangesToTheSort) {
    const std::vector<Touch> last = {{5, 0, 0}, {3, 1, 1}, {9, 0, 2}, {7, 0, 3}};
    struct Edge {
        const char* name;
        std::vector<Touch> now;
        size_t limit;
        bool renewed;
    };
    const Edge edges[] = {
        {"a kept key found again",
         {{5, 0, 0}, {3, 1, 1}, {5, 0, 9}, {9, 0, 2}, {7, 0, 3}},
         8,
         false},
        {"a new key found twice",
         {{5, 0, 0}, {4, 0, 8}, {3, 1, 1}, {4, 0, 9}, {9, 0, 2}},
         8,
         false},
        {"more changes than the limit", {{1, 0, 5}, {2, 0, 6}, {3, 1, 1}, {9, 0, 2}}, 2, false},
        {"all lost", {}, 8, true},
        {"all new", {{11, 0, 5}, {2, 1, 6}}, 8, true},
        {"one taking stays anew", {{5, 1, 0}, {3, 1, 1}, {9, 0, 2}, {7, 0, 3}}, 8, true},
        {"reversed", {{7, 0, 3}, {9, 0, 2}, {3, 1, 1}, {5, 0, 0}}, 8, true},
        {"the first lost, one found at the end",
         {{3, 1, 1}, {9, 0, 2}, {7, 0, 3}, {1, 1, 4}},
         8,
         true},
    };
    for (const Edge& e : edges) {
        Renewal r;
        EXPECT_EQ(renewedAsSorted(r, last, e.now, e.limit), e.renewed) << e.name;
    }
}

}  // namespace
}  // namespace engine
