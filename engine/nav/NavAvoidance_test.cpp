// What the crowd's avoidance gives an agent whose desired velocity is zero: NavWorld turns
// avoidance off for idle agents, which holds only if Detour's sampling could give nothing but
// the zero it would otherwise copy from the desired velocity.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/nav/NavDetour.h"

namespace engine {
namespace {

struct AvoidLcg {
    uint32_t state;
    float next(float lo, float hi) {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(state >> 8) / float(1u << 24);
    }
};

bool sameBits(const float* a, const float* b) {
    return std::memcmp(a, b, 3 * sizeof(float)) == 0;
}

TEST(NavAvoidanceTest, ZeroDesiredVelocitySamplesToTheSameZeroWhateverIsNear) {
    dtObstacleAvoidanceQuery query;
    ASSERT_TRUE(query.init(6, 8));
    const float zero[3] = {0, 0, 0};
    AvoidLcg rnd{12345};
    int sampled = 0, steered = 0;
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        dtObstacleAvoidanceParams params{};
        params.velBias = 0.5f;
        params.weightDesVel = 2.0f;
        params.weightCurVel = rnd.next(0, 1.5f);
        params.weightSide = rnd.next(0, 1);
        params.weightToi = rnd.next(1, 3);
        params.horizTime = rnd.next(1, 3);
        params.gridSize = 33;
        // Patterns round the crowd's four (5 or 7 divisions, 2 or 3 rings, depth 1 to 3).
        params.adaptiveDivs = static_cast<unsigned char>(3 + 2 * (round % 4));
        params.adaptiveRings = static_cast<unsigned char>(1 + round / 4 % 3);
        params.adaptiveDepth = static_cast<unsigned char>(1 + round / 12 % 4);

        const float pos[3] = {rnd.next(-5, 5), 0, rnd.next(-5, 5)};
        const float radius = rnd.next(0.2f, 1.0f);
        // A top speed left from an earlier walk, or none.
        const float topSpeed = round % 3 == 0 ? 0 : rnd.next(0.5f, 5);
        // At rest, or still sliding (a push, or an agent braking with its path cleared).
        const float vel[3] = {round % 4 == 0 ? 0 : rnd.next(-3, 3), 0,
                              round % 4 == 0 ? 0 : rnd.next(-3, 3)};
        query.reset();
        const int circles = int(rnd.next(0, 6.99f));
        for (int i = 0; i < circles; ++i) {
            // Some overlap the agent, some head for it.
            const float p[3] = {pos[0] + rnd.next(-3, 3), 0, pos[2] + rnd.next(-3, 3)};
            const float v[3] = {rnd.next(-4, 4), 0, rnd.next(-4, 4)};
            const float dv[3] = {rnd.next(-4, 4), 0, rnd.next(-4, 4)};
            query.addCircle(p, rnd.next(0.2f, 1.0f), v, dv);
        }
        const int segments = int(rnd.next(0, 8.99f));
        for (int i = 0; i < segments; ++i) {
            const float a[3] = {pos[0] + rnd.next(-4, 4), 0, pos[2] + rnd.next(-4, 4)};
            const float b[3] = {a[0] + rnd.next(-4, 4), 0, a[2] + rnd.next(-4, 4)};
            query.addSegment(a, b);
        }
        float nvel[3] = {7, 7, 7};
        sampled +=
            query.sampleVelocityAdaptive(pos, radius, topSpeed, vel, zero, nvel, &params, nullptr);
        // Avoidance off copies the desired velocity: the same zero, sign bits included.
        EXPECT_TRUE(sameBits(nvel, zero)) << nvel[0] << ", " << nvel[1] << ", " << nvel[2];

        // The same obstacles with somewhere to go: the sampling does steer off the desired
        // velocity, so the zero above is not the obstacles' doing.
        const float want[3] = {rnd.next(-2, 2), 0, rnd.next(-2, 2)};
        query.sampleVelocityAdaptive(pos, radius, 2.9f, vel, want, nvel, &params, nullptr);
        steered += !sameBits(nvel, want);
    }
    EXPECT_GT(sampled, 0);  // the samples were taken, not skipped
    EXPECT_GT(steered, 200);
}

}  // namespace
}  // namespace engine
