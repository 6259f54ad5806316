// Four boxes at once meet a box exactly where each of them alone does: seeded boxes that
// overlap, touch face to face, lie apart, or hold a NaN or no end.
#include "engine/physics/FourBoxes.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace engine {
namespace {

bool meetsAlone(const btVector3& lo1, const btVector3& hi1, const btVector3& lo2,
                const btVector3& hi2) {
    for (int a = 0; a < 3; ++a)
        if (!(lo1[a] <= hi2[a] && hi1[a] >= lo2[a])) return false;
    return true;
}

TEST(FourBoxesTest, MeetAsEachBoxAlone) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1, 1);
    // Coarse steps, so that faces often lie on one another.
    auto coarse = [&] { return float(int(unit(rng) * 8)) * 0.5f; };
    auto box = [&](btVector3& lo, btVector3& hi, int i) {
        for (int a = 0; a < 3; ++a) {
            const float from = coarse(), size = std::fabs(coarse());
            lo[a] = from;
            hi[a] = from + size;
        }
        if (i % 13 == 0) lo[i % 3] = std::numeric_limits<float>::quiet_NaN();
        if (i % 19 == 0) hi[i % 3] = std::numeric_limits<float>::infinity();
    };
    int met = 0, missed = 0;
    for (int i = 0; i < 20000; ++i) {
        btVector3 lo, hi;
        box(lo, hi, i);
        FourBoxes four;
        // A slot never set is the origin's point.
        btVector3 los[4], his[4];
        for (int k = 0; k < 4; ++k)
            los[k] = his[k] = btVector3(0, 0, 0);
        for (int k = 0; k < 1 + i % 4; ++k) {
            box(los[k], his[k], i * 4 + k + 1);
            four.set(k, los[k], his[k]);
        }
        const int bits = four.meeting(lo, hi);
        for (int k = 0; k < 4; ++k) {
            const bool want = meetsAlone(los[k], his[k], lo, hi);
            ASSERT_EQ((bits >> k & 1) != 0, want) << "case " << i << " box " << k;
            (want ? met : missed)++;
        }
    }
    EXPECT_GT(met, 1000);
    EXPECT_GT(missed, 1000);
}

}  // namespace
}  // namespace engine
