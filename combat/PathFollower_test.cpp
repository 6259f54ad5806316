// The fly-in follower: it moves on the game clock, only the stop rule ends its path (raising the
// inventory's flag, or leaving it to the rifle when there is one), and a change of the path's
// shape puts it at the point nearest to where it is.
#include "combat/PathFollower.h"

#include <gtest/gtest.h>

#include "combat/Gun.h"
#include "combat/PlayerWeapons.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {
namespace {

using Rule = engine::EndOfPathInstruction;
constexpr float kFrame = 1.0f / 30;

struct FollowCase {
    Rule rule;
    bool rifle;
    bool inventoryFlag;  ///< the inventory hears of the path's end
};

class FollowerTest : public ::testing::TestWithParam<FollowCase> {};

TEST_P(FollowerTest, OnlyTheStopRuleEndsThePathForTheShooter) {
    const FollowCase c = GetParam();
    engine::Engine e;
    e.log().setEcho(false);
    auto& inv = e.createObject("Weapons").addComponent<PlayerWeapons>();
    if (c.rifle) e.createObject("Rifle").addComponent<Gun>();
    auto& path = e.createObject("Path").addComponent<engine::SplinePath>();
    path.setPoints({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}});
    auto& follower = e.createObject("View").addComponent<PathFollower>();
    follower.pathCreator = &path;
    follower.endOfPathInstruction = c.rule;
    follower.speed = 10;
    e.time().setTimeScale(0.5f);
    for (int i = 0; i < 30; ++i)
        e.frame(kFrame);
    // Half of a second's 10 units, on the game clock.
    EXPECT_NEAR(follower.distanceTravelled, 5, 10 * kFrame * 0.5f);
    for (int i = 0; i < 150; ++i)
        e.frame(kFrame);
    EXPECT_EQ(inv.CurvyPathEnd, c.inventoryFlag);
    EXPECT_EQ(follower.enabled(), c.rule != Rule::Stop);
    if (c.rule == Rule::Stop) {
        EXPECT_NEAR(follower.transform().position().z, 10, 1e-3f) << "at the end it passed";
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, FollowerTest,
                         ::testing::Values(FollowCase{Rule::Stop, false, true},
                                           FollowCase{Rule::Stop, true, false},
                                           FollowCase{Rule::Loop, false, false},
                                           FollowCase{Rule::Reverse, false, false}));

TEST(PathFollower, AChangedPathPutsItAtThePointNearestToIt) {
    engine::Engine e;
    e.log().setEcho(false);
    auto& path = e.createObject("Path").addComponent<engine::SplinePath>();
    path.setPoints({{0, 0, 0}, {0, 0, 10}});
    auto& follower = e.createObject("View").addComponent<PathFollower>();
    follower.pathCreator = &path;
    follower.speed = 0;
    follower.distanceTravelled = 4;
    e.frame(kFrame);  // starts, then stands at 4 along the path
    path.setPoints({{0, 0, 2}, {0, 0, 12}});
    EXPECT_NEAR(follower.distanceTravelled, 2, 1e-3f);
    // The nearest point is searched, so the logged figure is 2 to the search's precision.
    EXPECT_TRUE(e.log().contains("Distance Travelled : 2") ||
                e.log().contains("Distance Travelled : 1.99"));
}

}  // namespace
}  // namespace game
