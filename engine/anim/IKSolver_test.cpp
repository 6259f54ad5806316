#include "engine/anim/IKSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Random.h"

namespace engine {
namespace {

/// An arm of two 0.5 unit bones hanging down from a shoulder at (0, 2, 0), slightly bent
/// forward at the elbow.
struct IKSolverTest : ::testing::Test {
    Engine engine;
    Transform* upper = nullptr;
    Transform* lower = nullptr;
    Transform* hand = nullptr;
    void SetUp() override {
        GameObject& body = engine.createObject("Body");
        body.transform().setPosition({0, 2, 0});
        GameObject& u = engine.createObject("Upper", &body);
        GameObject& l = engine.createObject("Lower", &u);
        l.transform().setLocalPosition({0, -0.5f, 0.02f});
        GameObject& h = engine.createObject("Hand", &l);
        h.transform().setLocalPosition({0, -0.5f, 0});
        upper = &u.transform();
        lower = &l.transform();
        hand = &h.transform();
    }
};

TEST_F(IKSolverTest, HandReachesGoalsWithinReachAndKeepsBoneLengths) {
    const Vec3 shoulder = upper->position();
    const float upperLen = Vec3::distance(shoulder, lower->position());
    const float lowerLen = Vec3::distance(lower->position(), hand->position());
    const Vec3 goals[] = {{0.3f, 2.2f, 0.4f}, {0, 1.3f, 0.1f}, {-0.5f, 2, 0}, {0.1f, 2.1f, 0.2f}};
    for (const Vec3& goal : goals) {
        IKSolver::solveTwoBone(*upper, *lower, *hand, goal, 1);
        EXPECT_NEAR(Vec3::distance(hand->position(), goal), 0, 1e-3)
            << goal.x << " " << goal.y << " " << goal.z;
        EXPECT_NEAR(Vec3::distance(shoulder, lower->position()), upperLen, 1e-4);
        EXPECT_NEAR(Vec3::distance(lower->position(), hand->position()), lowerLen, 1e-4);
    }
}

TEST_F(IKSolverTest, GoalOutOfReachStretchesTheArmTowardsIt) {
    const Vec3 goal(0, 2, 5);
    IKSolver::solveTwoBone(*upper, *lower, *hand, goal, 1);
    const Vec3 toHand = hand->position() - upper->position();
    EXPECT_NEAR(Vec3::angle(toHand, goal - upper->position()), 0, 0.5f);
    EXPECT_GT(toHand.length(), 0.99f);
}

TEST_F(IKSolverTest, HintChoosesTheSideTheElbowBendsTo) {
    const Vec3 goal(0, 2, 0.6f);
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 hint(side, 1.8f, 0.3f);
        IKSolver::solveTwoBone(*upper, *lower, *hand, goal, 1, &hint, 1);
        EXPECT_NEAR(Vec3::distance(hand->position(), goal), 0, 1e-3);
        EXPECT_GT(lower->position().x * side, 0.1f) << side;
    }
}

TEST_F(IKSolverTest, ZeroWeightAndBadGoalsLeaveTheArm) {
    const Vec3 before = hand->position();
    IKSolver::solveTwoBone(*upper, *lower, *hand, {0.3f, 2.2f, 0.4f}, 0);
    IKSolver::solveTwoBone(*upper, *lower, *hand, {std::nanf(""), 0, 0}, 1);
    IKSolver::solveTwoBone(*upper, *lower, *hand, upper->position(), 1);
    EXPECT_EQ(hand->position(), before);
    IKSolver::rotateTo(*hand, Quat(std::nanf(""), 0, 0, 1), 1);
    EXPECT_EQ(hand->rotation(), Quat::identity());
}

TEST_F(IKSolverTest, LookAtTurnIsLimitedByTheClampWeight) {
    Transform& head = *upper;                             // facing +Z
    const Vec3 target = head.position() + Vec3(1, 0, 0);  // 90 degrees to the right
    IKSolver::lookAt(nullptr, &head, target, 1, 0, 1, 1);
    EXPECT_NEAR(Vec3::angle(head.forward(), Vec3::forward()), IKSolver::kMaxLookAngle / 2, 0.1f);
    head.setRotation(Quat::identity());
    IKSolver::lookAt(nullptr, &head, target, 0.5f, 0, 1, 0);
    EXPECT_NEAR(Vec3::angle(head.forward(), Vec3::forward()), 45, 0.1f);
}

/// The solver as it was written against the transforms, every pose read settled: the plain
/// arm's path must give its turns to the bit.
void settledSolve(Transform& upper, Transform& lower, Transform& end, const Vec3& goal,
                  float weight, const Vec3* hint, float hintWeight) {
    constexpr float kMin = IKSolver::kMinLength, kSlack = IKSolver::kReachSlack;
    auto finite = [](const Vec3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    weight = mathf::clamp01(weight);
    if (!(weight > 0) || !finite(goal)) return;
    const Vec3 a = upper.position(), b = lower.position(), c = end.position();
    const float lab = Vec3::distance(a, b), lbc = Vec3::distance(b, c);
    if (lab < kMin || lbc < kMin) return;
    const Vec3 target = Vec3::lerp(c, goal, weight);
    Vec3 toTarget = target - a;
    float d = toTarget.length();
    if (d < kMin) return;
    const Vec3 dir = toTarget / d;
    const float reach = lab + lbc;
    d = std::clamp(d, std::fabs(lab - lbc) + kSlack * reach, reach * (1 - kSlack));
    Vec3 pole = b;
    if (hint && finite(*hint) && hintWeight > 0)
        pole = Vec3::lerp(b, *hint, mathf::clamp01(hintWeight));
    Vec3 bend = Vec3::projectOnPlane(pole - a, dir);
    if (bend.sqrLength() < kMin * kMin) bend = Vec3::projectOnPlane(b - a, dir);
    if (bend.sqrLength() < kMin * kMin) {
        bend = Vec3::cross(dir, Vec3::up());
        if (bend.sqrLength() < 1e-6f) bend = Vec3::cross(dir, Vec3::right());
    }
    bend = bend.normalized();
    float cosA = std::clamp((lab * lab + d * d - lbc * lbc) / (2 * lab * d), -1.0f, 1.0f);
    float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    const Vec3 elbow = a + dir * (lab * cosA) + bend * (lab * sinA);
    upper.setRotation(Quat::fromToRotation(b - a, elbow - a) * upper.rotation());
    const Vec3 b2 = lower.position(), c2 = end.position();
    const Vec3 reached = a + dir * d;
    lower.setRotation(Quat::fromToRotation(c2 - b2, reached - b2) * lower.rotation());
}

void settledRotate(Transform& end, const Quat& goal, float weight) {
    weight = mathf::clamp01(weight);
    if (!(weight > 0) || !std::isfinite(goal.x) || !std::isfinite(goal.y) ||
        !std::isfinite(goal.z) || !std::isfinite(goal.w))
        return;
    end.setRotation(Quat::slerp(end.rotation(), goal.normalized(), weight));
}

/// A body with an arm (shoulder, upper, lower, hand with a held object), optionally with a
/// twist bone between the upper and the lower arm, posed from a seed.
struct Rig {
    Engine engine;
    std::vector<Transform*> nodes;  ///< in creation order: body .. held
    Transform *upper, *lower, *hand;
    Rig(uint64_t seed, bool twist) {
        Random rng(seed);
        const char* names[] = {"Body", "Shoulder", "Upper", "Twist", "Lower", "Hand", "Held"};
        GameObject* parent = nullptr;
        for (const char* name : names) {
            if (!twist && std::string(name) == "Twist") continue;
            GameObject& g = engine.createObject(name, parent);
            Transform& t = g.transform();
            t.setLocalPosition(rng.insideUnitSphere() + Vec3(0, parent ? -0.4f : 1, 0));
            t.setLocalRotation(rng.rotation());
            if (rng.value() < 0.3f)
                t.setLocalScale(
                    {rng.range(0.5f, 2.0f), rng.range(0.5f, 2.0f), rng.range(0.5f, 2.0f)});
            nodes.push_back(&t);
            parent = &g;
        }
        upper = nodes[2];
        lower = nodes[twist ? 4 : 3];
        hand = nodes[twist ? 5 : 4];
    }
};

/// `a` is `b` to the bit where the transforms compose poses in vector lanes (x86), with the
/// sums the solver uses; elsewhere the scalar formulas run, and the compiler may fuse their
/// multiply-adds differently in each place, so they agree within rounding.
bool sameBits(const float* a, const float* b, size_t n) {
#if defined(__SSE2__)
    return std::memcmp(a, b, n * sizeof(float)) == 0;
#else
    for (size_t i = 0; i < n; ++i)
        if (!(std::fabs(a[i] - b[i]) <= 1e-4f * (1 + std::fabs(b[i])))) return false;
    return true;
#endif
}

void expectSamePoses(const Rig& got, const Rig& want) {
    for (size_t i = 0; i < got.nodes.size(); ++i) {
        const Transform &g = *got.nodes[i], &w = *want.nodes[i];
        EXPECT_TRUE(sameBits(&g.localRotation().x, &w.localRotation().x, 4)) << "node " << i;
        const Vec3 gp = g.position(), wp = w.position();
        const Quat gr = g.rotation(), wr = w.rotation();
        EXPECT_TRUE(sameBits(&gp.x, &wp.x, 3)) << "node " << i;
        EXPECT_TRUE(sameBits(&gr.x, &wr.x, 4)) << "node " << i;
        EXPECT_EQ(g.version(), w.version()) << "node " << i;
    }
}

// The solver works a plain arm's poses out ahead of the transforms and carries them from the
// arm's turns to the hand's; over seeded random arms, goals, hints and weights, with the poses
// settled or not beforehand, it turns every bone as the settled solver does, to the bit.
TEST(IKSolverSeededTest, ReachTurnsTheArmAsTheSettledSolverDoes) {
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        const bool twist = seed % 5 == 0;
        Rig got(seed, twist), want(seed, twist);
        Random rng(seed * 7919);
        if (rng.value() < 0.5f)  // settle the hand first, or leave the whole arm dirty
            for (Rig* r : {&got, &want})
                (void)r->nodes.back()->position();
        const Vec3 goal = got.upper->position() + rng.insideUnitSphere() * rng.range(0.0f, 2.5f);
        const Vec3 hint = goal + rng.insideUnitSphere();
        const float weights[] = {0, 0.3f, 0.99999994f, 1, 1.5f};
        const float w = weights[rng.range(0, 5)], hw = weights[rng.range(0, 5)];
        const Quat turn = rng.rotation();
        const float tw = weights[rng.range(0, 5)];
        const bool withHint = rng.value() < 0.5f;
        switch (seed % 3) {
            case 0:
                IKSolver::reach(*got.upper, *got.lower, *got.hand, goal, w,
                                withHint ? &hint : nullptr, hw, turn, tw);
                settledSolve(*want.upper, *want.lower, *want.hand, goal, w,
                             withHint ? &hint : nullptr, hw);
                settledRotate(*want.hand, turn, tw);
                break;
            case 1:
                IKSolver::solveTwoBone(*got.upper, *got.lower, *got.hand, goal, w,
                                       withHint ? &hint : nullptr, hw);
                settledSolve(*want.upper, *want.lower, *want.hand, goal, w,
                             withHint ? &hint : nullptr, hw);
                break;
            default:
                IKSolver::rotateTo(*got.hand, turn, tw);
                settledRotate(*want.hand, turn, tw);
                break;
        }
        expectSamePoses(got, want);
    }
}

}  // namespace
}  // namespace engine
