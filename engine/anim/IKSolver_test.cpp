#include "engine/anim/IKSolver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"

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

}  // namespace
}  // namespace engine
