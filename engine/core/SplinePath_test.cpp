// The spline path: distances under the three end rules and the end mark, rotation along the
// curve, the closest distance, a path that moves with its object, change notices (not heard by
// gone or cloned-from listeners) and paths under two points.
#include "engine/core/SplinePath.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using Rule = EndOfPathInstruction;

struct PathTest : ::testing::Test {
    Engine e;
    GameObject& obj = e.createObject("Path");
    SplinePath& path = obj.addComponent<SplinePath>();

    /// 10 m straight along +Z through three evenly spaced points.
    void straight() { path.setPoints({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}}); }
    /// A bend: out along +Z, then along +X.
    void bend() { path.setPoints({{0, 0, 0}, {0, 0, 6}, {4, 0, 10}, {10, 0, 10}}); }
    int warnings() {
        int n = 0;
        for (const Log::Line& l : e.log().last(Log::kRingLines))
            n += l.level >= Log::Level::Warning;
        return n;
    }
};

TEST_F(PathTest, ADistanceMapsOntoThePathByItsEndRule) {
    straight();
    ASSERT_NEAR(path.length(), 10, 1e-4f);
    struct Case {
        Rule rule;
        float distance, z;
    } const cases[] = {
        {Rule::Stop, 4, 4},     {Rule::Stop, 12, 10},   {Rule::Stop, -1, 0},
        {Rule::Loop, 12, 2},    {Rule::Loop, -3, 7},    {Rule::Loop, 30, 0},
        {Rule::Reverse, 12, 8}, {Rule::Reverse, 23, 3}, {Rule::Reverse, -2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.rule) << " at " << c.distance);
        const Vec3 p = path.pointAtDistance(c.distance, c.rule);
        EXPECT_NEAR(p.z, c.z, 1e-3f);
        EXPECT_NEAR(p.x, 0, 1e-5f);
    }
}

TEST_F(PathTest, OnlyTheStopRuleMovesTheEndMarkAndItIsNotClamped) {
    straight();
    path.pointAtDistance(5, Rule::Stop);
    EXPECT_NEAR(path.endMark(), 0.5f, 1e-4f);
    path.rotationAtDistance(12, Rule::Stop);
    EXPECT_NEAR(path.endMark(), 1.2f, 1e-4f);
    path.pointAtDistance(3, Rule::Loop);
    path.pointAtDistance(17, Rule::Reverse);
    EXPECT_NEAR(path.endMark(), 1.2f, 1e-4f);
    path.pointAtDistance(-1, Rule::Stop);
    EXPECT_NEAR(path.endMark(), -0.1f, 1e-4f);
}

TEST_F(PathTest, TheRotationLooksAlongTheCurve) {
    bend();
    const float len = path.length();
    EXPECT_GT(len, 14.2f);  // longer than the straight line between its ends
    for (float d : {0.5f, 4.f, 7.f, 9.f, 12.f}) {
        SCOPED_TRACE(d);
        const Vec3 ahead = path.pointAtDistance(d + 0.05f, Rule::Stop);
        const Vec3 behind = path.pointAtDistance(d - 0.05f, Rule::Stop);
        const Vec3 along = (ahead - behind).normalized();
        const Vec3 fwd = path.rotationAtDistance(d, Rule::Stop) * Vec3::forward();
        EXPECT_GT(Vec3::dot(fwd, along), 0.999f);
        EXPECT_NEAR((path.rotationAtDistance(d, Rule::Stop) * Vec3::up()).y, 1, 1e-3f);
    }
    // The ends are the first and last control points.
    EXPECT_NEAR((path.pointAtDistance(0, Rule::Stop) - Vec3{0, 0, 0}).length(), 0, 1e-4f);
    EXPECT_NEAR((path.pointAtDistance(len, Rule::Stop) - Vec3{10, 0, 10}).length(), 0, 1e-4f);
}

TEST_F(PathTest, TheClosestDistanceFindsThePointBackOnThePath) {
    bend();
    for (float d : {0.f, 3.f, 8.5f, 13.f, path.length()}) {
        SCOPED_TRACE(d);
        const Vec3 p = path.pointAtDistance(d, Rule::Stop);
        EXPECT_NEAR(path.closestDistanceAlongPath(p + Vec3{0, 0.5f, 0}), d, 0.02f);
    }
    straight();
    EXPECT_NEAR(path.closestDistanceAlongPath({1, 0, 4}), 4, 1e-3f);
    EXPECT_NEAR(path.closestDistanceAlongPath({0, 0, 40}), 10, 1e-3f);
    EXPECT_NEAR(path.closestDistanceAlongPath({0, 0, -40}), 0, 1e-3f);
}

TEST_F(PathTest, AClosedPathRunsBackToItsFirstPoint) {
    const std::vector<Vec3> square{{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
    path.setPoints(square);
    const float open = path.length();
    path.setClosed(true);
    const float closed = path.length();
    EXPECT_GT(closed, open + 9);
    EXPECT_NEAR((path.pointAtDistance(closed, Rule::Loop) - square[0]).length(), 0, 1e-3f);
    // Past the last point it heads for the first, not off the end.
    const Vec3 late = path.pointAtDistance(closed - 1, Rule::Loop);
    EXPECT_LT((late - square[0]).length(), 1.5f);
}

TEST_F(PathTest, ThePathMovesTurnsAndScalesWithItsObject) {
    straight();
    EXPECT_NEAR(path.pointAtDistance(4, Rule::Stop).z, 4, 1e-3f);
    obj.transform().setPosition({5, 1, 0});
    obj.transform().setRotation(Quat::euler(0, 90, 0));  // +Z turns to +X
    const Vec3 p = path.pointAtDistance(4, Rule::Stop);
    EXPECT_NEAR((p - Vec3{9, 1, 0}).length(), 0, 1e-3f);
    EXPECT_NEAR((path.rotationAtDistance(4, Rule::Stop) * Vec3::forward()).x, 1, 1e-3f);
    obj.transform().setLocalScale({2, 2, 2});
    EXPECT_NEAR(path.length(), 20, 1e-3f);
}

TEST_F(PathTest, ChangesReachLiveListenersOfThisPathOnly) {
    GameObject& a = e.createObject("A");
    GameObject& b = e.createObject("B");
    int heardA = 0, heardB = 0;
    path.addChangeListener(a.addComponent<SplinePath>(), [&] { ++heardA; });
    auto& bOwner = b.addComponent<SplinePath>();
    path.addChangeListener(bOwner, [&] { ++heardB; });
    straight();
    EXPECT_EQ(heardA, 1);
    EXPECT_EQ(heardB, 1);
    path.setClosed(true);
    path.setClosed(true);  // no change, no notice
    EXPECT_EQ(heardA, 2);
    path.removeChangeListeners(bOwner);
    e.destroy(a);
    e.frame(1.0f / 30);  // the destruction takes effect at the end of the frame
    bend();
    EXPECT_EQ(heardA, 2);
    EXPECT_EQ(heardB, 2);
    // A copy has the shape but not the listeners.
    path.addChangeListener(bOwner, [&] { ++heardB; });
    GameObject& copy = e.instantiate(obj);
    auto* copied = copy.getComponent<SplinePath>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NEAR(copied->length(), path.length(), 1e-4f);
    copied->setPoints({{0, 0, 0}, {0, 0, 1}});
    EXPECT_EQ(heardB, 2);
}

TEST_F(PathTest, APathUnderTwoPointsAnswersNeutrallyAndSaysSoOnce) {
    obj.transform().setPosition({3, 0, 2});
    EXPECT_EQ(path.length(), 0);
    EXPECT_EQ(path.pointAtDistance(5, Rule::Stop), (Vec3{3, 0, 2}));
    EXPECT_EQ(path.rotationAtDistance(5, Rule::Loop), obj.transform().rotation());
    EXPECT_EQ(path.closestDistanceAlongPath({9, 9, 9}), 0);
    EXPECT_EQ(path.endMark(), 1);  // a stopping follower is at the end at once
    EXPECT_EQ(warnings(), 1);
    path.setPoints({{1, 0, 0}});
    EXPECT_EQ(path.pointAtDistance(2, Rule::Reverse), (Vec3{4, 0, 2}));
    EXPECT_EQ(warnings(), 2);  // a new shape is judged again
    // Coincident points: no length, the end at once, a rotation all the same.
    path.setPoints({{0, 0, 0}, {0, 0, 0}});
    EXPECT_EQ(path.length(), 0);
    path.pointAtDistance(0, Rule::Stop);
    EXPECT_EQ(path.endMark(), 1);
    const Quat q = path.rotationAtDistance(0, Rule::Stop);
    EXPECT_FALSE(std::isnan(q.x));
    // A distance that is not a number counts from the start (the object stands at z 2).
    straight();
    EXPECT_NEAR(path.pointAtDistance(std::nanf(""), Rule::Loop).z, 2, 1e-4f);
}

}  // namespace
}  // namespace engine
