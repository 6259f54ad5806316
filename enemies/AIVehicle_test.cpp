// The traffic driver: idle unless driven by the AI, the front ray's stop distance, junction
// branches (never back where it came from, the direction by the branch's name, the draw cap),
// lane offsets and the road links it follows.
#include "enemies/AIVehicle.h"

#include <gtest/gtest.h>

#include <string>

#include "content/testing/GameTest.h"
#include "enemies/RoadJunction.h"
#include "enemies/RoadNode.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Scene.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

// Tests call build() before touching car or horn: both are null until then and point into objects
// the scene holds, so the fixture never frees them.
class TrafficTest : public content::testing::GameTest {
protected:
    AIVehicle* car = nullptr;
    engine::AudioSource* horn = nullptr;

    /// A driver at the origin facing +Z; `wallAt` > 0 puts a narrow wall's near face that far
    /// ahead, on the front ray's line only.
    void build(AIVehicle::VehicleStatus status, float wallAt = 0,
               const std::function<void(engine::Scene&)>& more = {}) {
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            GameObject& g = s.create("Car");
            car = &g.addComponent<AIVehicle>();
            car->vehicleStatus = status;
            horn = &g.addComponent<engine::AudioSource>();
            // Every honk check reads isPlaying(), so the horn must not start by itself; a clip
            // sounding from waking would look like a honk.
            horn->playOnAwake = false;
            horn->clip = engine::synth::alarm();
            car->horn = horn;
            // The box is 1 deep and centred half a unit behind its near face: for wallAt 4.9 the
            // centre is at 5.4 and the face at 4.9.
            if (wallAt > 0) floorBox(s, "Wall", {0, 0, wallAt + 0.5f}, {1, 2, 1});
            if (more) more(s);
        }));
    }
    int warnings(std::string_view text) {
        int n = 0;
        for (const auto& l : engine.log().last(engine::Log::kRingLines))
            if (l.text.find(text) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(TrafficTest, ACarLeftToThePlayerDoesNothing) {
    // The wall at 2 would stop an AI driver, so the untouched values show that the status holds
    // the driver back and not a clear road.
    build(AIVehicle::VehicleStatus::Player, 2);
    frames(10);
    EXPECT_FALSE(car->AIActive);
    EXPECT_FALSE(car->RearGear);
    EXPECT_EQ(car->AIAccel, 0);
    EXPECT_EQ(car->waitingTime, 0);
    EXPECT_FALSE(horn->isPlaying());
}

TEST_F(TrafficTest, AnObstacleJustInsideFiveAheadStopsItWithOneHonk) {
    build(AIVehicle::VehicleStatus::AI, 4.9f);
    frames(1);
    ASSERT_TRUE(car->AIActive);
    EXPECT_TRUE(car->RearGear);
    EXPECT_TRUE(horn->isPlaying());
    const float wait = car->waitingTime;
    // The wait is drawn between 5 and 10 and may already have lost one frame when it is read, so
    // frameTime is added back for the lower bound.
    EXPECT_GE(wait + frameTime, 5);
    EXPECT_LE(wait, 10);
    frames(10);
    // Still in the way: the wait counts down, never drawn again (so no second honk).
    EXPECT_NEAR(car->waitingTime, wait - 10 * frameTime, 1e-4f);
    EXPECT_EQ(car->AIAccel, 0) << "no throttle while stuck";
}

TEST_F(TrafficTest, AnObstacleJustBeyondFiveOnlyPushesItsSteering) {
    build(AIVehicle::VehicleStatus::AI, 5.1f);
    frames(5);
    EXPECT_FALSE(car->RearGear);
    EXPECT_EQ(car->waitingTime, 0);
    EXPECT_FALSE(horn->isPlaying());
    EXPECT_GT(car->raycastSteer, 0) << "towards a push of 5 x 50";
    EXPECT_FLOAT_EQ(car->AIAccel, car->forwardSpeed / 50);
}

TEST_F(TrafficTest, BacksUpAfterItsWaitAndDrivesOnOnceClear) {
    build(AIVehicle::VehicleStatus::AI, 2);
    frames(1);
    ASSERT_TRUE(car->RearGear);
    car->waitingTime = frameTime / 2;  // skip most of the wait
    frames(2);
    EXPECT_TRUE(car->AIBrake) << "braking while stopTimer rises";
    seconds(AIVehicle::kReverseAfter);
    // An exact match after a run this long shows that stopTimer halts at kReverseAfter and does
    // not run on.
    EXPECT_FLOAT_EQ(car->stopTimer, AIVehicle::kReverseAfter);
    EXPECT_FLOAT_EQ(car->AIAccel, car->forwardSpeed / -100) << "reversing";
    engine::GameObject* wall = engine.find("Wall");
    ASSERT_TRUE(wall);
    // Switching the wall off clears the ray without moving the car; the 0.2 s added to kClearTime
    // leaves room for whole frames.
    wall->setActive(false);
    seconds(AIVehicle::kClearTime + 0.2f);
    EXPECT_FALSE(car->RearGear);
    EXPECT_EQ(car->stopTimer, 0);
    EXPECT_FLOAT_EQ(car->AIAccel, car->forwardSpeed / 50);
}

/// A junction with three branches whose nodes are named "0", "1" and "2".
class JunctionTest : public TrafficTest {
protected:
    GameObject* junction = nullptr;
    GameObject* branch[3] = {};
    RoadJunction* ways = nullptr;

    void SetUp() override {
        // The driver is built with the Player status so that it stays idle and only the direct
        // calls from the tests change its state.
        build(AIVehicle::VehicleStatus::Player, 0, [this](engine::Scene& s) {
            junction = &s.create("Junction");
            ways = &junction->addComponent<RoadJunction>();
            ways->ways = 3;
            for (int i = 0; i < 3; ++i) {
                branch[i] = &s.create(std::to_string(i));
                branch[i]->addComponent<RoadNode>().nodeState =
                    i == 2 ? std::string(RoadNode::kPreviousPoint)
                           : std::string(RoadNode::kNextPoint);
            }
            ways->way1 = branch[0];
            ways->way2 = branch[1];
            ways->way3 = branch[2];
            ways->way2Mode = RoadJunction::WayMode::Center;
        });
        car->currentNode = car->nextNode = junction;
    }
};

TEST_F(JunctionTest, NeverTakesTheBranchItCameFrom) {
    car->lastNode = branch[1];
    int taken[3] = {};
    // One draw proves little, so the 300 check both halves: branch 1 never comes, and each of the
    // other two comes at least once.
    for (int i = 0; i < 300; ++i) {
        GameObject* way = car->RandomWay(junction, 3);
        ASSERT_NE(way, branch[1]);
        for (int b = 0; b < 3; ++b)
            if (way == branch[b]) ++taken[b];
    }
    EXPECT_GT(taken[0], 0);
    EXPECT_GT(taken[2], 0);
}

TEST_F(JunctionTest, TheBranchNameSetsTheDirectionAndItsModeTheRoadKind) {
    // Branches 0 and 1 carry kNextPoint and expect wayMove 2, branch 2 carries kPreviousPoint and
    // expects 3; oneWay is false only for way2, the one set to Center.
    struct Case {
        int branch;
        int wayMove;
        bool oneWay;
        std::string_view status;
    } const cases[] = {
        {0, 2, true, RoadNode::kNextPoint},
        {1, 2, false, RoadNode::kNextPoint},
        {2, 3, true, RoadNode::kPreviousPoint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.branch);
        // The other two branches lead back: only this one can be drawn.
        ways->way1 = ways->way2 = ways->way3 = car->lastNode = junction;
        (c.branch == 0 ? ways->way1 : c.branch == 1 ? ways->way2 : ways->way3) = branch[c.branch];
        // Set anew for each case because RandomWay takes kLaneRefresh off it; a value left from
        // the case before would already be lower.
        car->maxWidthDistance = 5;
        EXPECT_EQ(car->RandomWay(junction, 3), branch[c.branch]);
        EXPECT_EQ(car->randomWays, c.branch + 1);
        EXPECT_EQ(car->wayMove, c.wayMove);
        EXPECT_EQ(car->oneWay, c.oneWay);
        EXPECT_EQ(car->myStatue, c.status);
        EXPECT_FLOAT_EQ(car->maxWidthDistance, 5 - AIVehicle::kLaneRefresh);
    }
}

TEST_F(JunctionTest, OneBranchOrNoWayOutKeepsTheNodeWithOneLogLine) {
    EXPECT_EQ(car->RandomWay(junction, 1), junction) << "one branch: the node itself";
    // All three ways lead back to lastNode, so every draw is refused and the call can end only
    // through the cap on draws.
    ways->way1 = ways->way2 = ways->way3 = car->lastNode = branch[0];
    car->nextNode = junction;
    EXPECT_EQ(car->RandomWay(junction, 3), junction) << "the draws are capped";
    EXPECT_EQ(car->RandomWay(junction, 3), junction);
    // Two calls have failed by now, yet one line is expected: the second failure must not log
    // again.
    EXPECT_EQ(warnings("no junction branch other than the one it came from"), 1);
    ways->ways = 9;
    EXPECT_EQ(ways->wayCount(), RoadJunction::kMaxWays);
    EXPECT_EQ(warnings("ways 9 is outside 1 to 4"), 1);
}

TEST_F(TrafficTest, LaneOffsetsStayWithinTheRoad) {
    build(AIVehicle::VehicleStatus::Player, 0, [](engine::Scene& s) { s.create("Node"); });
    RoadNode& node = engine.find("Node")->addComponent<RoadNode>();
    // A one-way road allows offsets to both sides, a width of 4 giving -4 to 4; a two-way road
    // keeps them within 3 to 20, so 30 is cut to 20 and 1 is raised to 3.
    struct Case {
        bool oneWay;
        float width, lo, hi;
    } const cases[] = {{true, 4, -4, 4}, {false, 30, 3, 20}, {false, 1, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        car->oneWay = c.oneWay;
        node.widthDistance = c.width;
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 500; ++i) {
            car->maxWidthDistance = -1;  // a node of another width came before
            car->widthDistanceRefrash(node);
            lo = std::min(lo, car->widthDistance);
            hi = std::max(hi, car->widthDistance);
        }
        EXPECT_GE(lo, c.lo);
        EXPECT_LE(hi, c.hi);
        // The lowest draw must fall in the bottom tenth, for 3 to 20 below 4.7, and the highest
        // above 18.3; the 1e-4 lets the range 3 to 3 pass the strict comparison.
        EXPECT_LT(lo, c.lo + (c.hi - c.lo) * 0.1f + 1e-4f) << "the whole range is used";
        EXPECT_GT(hi, c.hi - (c.hi - c.lo) * 0.1f - 1e-4f);
    }
    // The same width again: the lane stays.
    car->oneWay = true;
    node.widthDistance = 4;
    car->widthDistanceRefrash(node);
    const float kept = car->widthDistance;
    car->widthDistanceRefrash(node);
    EXPECT_EQ(car->widthDistance, kept);
}

TEST_F(TrafficTest, FollowsTheRoadLinksAndStopsAgainstTheTraffic) {
    GameObject *a = nullptr, *b = nullptr, *c = nullptr;
    build(AIVehicle::VehicleStatus::Player, 0, [&](engine::Scene& s) {
        a = &s.create("A");
        b = &s.create("B");
        c = &s.create("C");
        a->transform().setPosition({0, 0, 50});
        b->transform().setPosition({0, 0, 2});  // within nextNodeDistance of the car
        c->transform().setPosition({0, 0, 80});
    });
    RoadNode& node = b->addComponent<RoadNode>();
    node.previousNode = a;
    node.nextNode = c;
    node.widthDistance = 6;
    // wayMove 2 leads on to nextNode, 3 to previousNode, and 1 leaves the target at b. A car whose
    // myStatue is PreviousPoint is stopped by Go and Stop but not by Wait; with NextPoint, Go lets
    // it pass.
    struct Case {
        int wayMove;
        GameObject* next;
        std::string status;
        RoadNode::TrafficMode mode;
        bool stops;
    } const cases[] = {
        {2, c, "NextPoint", RoadNode::TrafficMode::Go, false},
        {3, a, "NextPoint", RoadNode::TrafficMode::Go, false},
        {2, c, "PreviousPoint", RoadNode::TrafficMode::Go, true},
        {2, c, "PreviousPoint", RoadNode::TrafficMode::Stop, true},
        {2, c, "PreviousPoint", RoadNode::TrafficMode::Wait, false},
        {1, b, "NextPoint", RoadNode::TrafficMode::Go, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.wayMove << " " << k.status << " " << int(k.mode));
        // A case leaves its marks on the car, so each one starts from the same state; waysActive
        // starts true so that the check below sees it being lowered.
        car->currentNode = nullptr;
        car->lastNode = nullptr;
        car->nextNode = b;
        car->wayMove = k.wayMove;
        car->myStatue = k.status;
        car->trafficStop = car->AIBrake = false;
        car->waysActive = true;
        node.trafficMode = k.mode;
        car->AIControl();
        EXPECT_EQ(car->currentNode.get(), b);
        EXPECT_EQ(car->nextNode.get(), k.next);
        // Moving on from b makes it the last node; with wayMove 1 the car keeps b as its target,
        // so lastNode stays null.
        EXPECT_EQ(car->lastNode.get(), k.wayMove == 1 ? nullptr : b);
        EXPECT_EQ(car->trafficStop, k.stops);
        EXPECT_EQ(car->AIBrake, k.stops);
        EXPECT_FALSE(car->waysActive);
        EXPECT_EQ(car->nodeComponenet.get(), &node);
        EXPECT_GE(car->widthDistance, 3);
    }
}

}  // namespace
}  // namespace game
