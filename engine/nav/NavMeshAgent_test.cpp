/*
 * Runs agents in a live Engine with a NavWorld and checks where they walk and what they report. A
 * typical test loads a small scene, places an agent, gives it a goal and then steps frames, either
 * a fixed number or until a condition holds within a limit of game time. Agent settings may change
 * after spawning because they are read every frame, but the transform must stand in place before
 * the component is added. Later tests also read the NavWorld's counters after a frame to see which
 * agents skipped part of the work, and compare walks with avoidance on and off, position by
 * position, in separate engines.
 */
#include "engine/nav/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/nav/NavTestScenes.h"
#include "engine/nav/NavWorld.h"

namespace engine {
namespace {

// Frame counts in the tests convert with this step: run(30) is one second, in which an agent at
// the default 3.5 m/s covers at most 3.5 m.
constexpr float kFrame = 1.0f / 30;

/// Sends its agent somewhere as soon as it wakes, like game code does.
class GoOnAwake : public Behaviour<GoOnAwake> {
public:
    Vec3 goal;
    bool accepted = false;
    // Needs an agent on the same object, since the component is used without a null check. The
    // result is kept because awake() runs inside the scene load, before the test can look at
    // anything.
    void awake() override { accepted = getComponent<NavMeshAgent>()->setDestination(goal); }
};

// Leaves height out, because a goal and the mesh under it may differ in y; tests that care about
// height compare y on its own.
float flatDistance(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

struct AgentTest : ::testing::Test {
    Engine engine;
    // Declared after the engine because its initialiser calls into it; members are built in
    // declaration order.
    NavWorld& nav = engine.addSystem<NavWorld>(engine);

    void SetUp() override {
        engine.log().setEcho(false);
        engine.scenes().add("Walled", navtest::walled);
        engine.scenes().add("Island", navtest::island);
        engine.scenes().add("Gap", [](Scene& s) { navtest::gap(s); });
    }
    // A failed ASSERT leaves just this helper, not the calling test, so a test goes on after a
    // failed load and fails again further down.
    void load(const char* scene) { ASSERT_TRUE(engine.loadSceneNow(scene)); }
    // The position is set before the component is added because the agent joins the crowd where
    // its transform stands at that moment. The other order would place it wherever a new object
    // starts. The game object owns the agent, so the reference ends with it.
    NavMeshAgent& spawn(const Vec3& at, const char* name = "Agent") {
        GameObject& g = engine.createObject(name);
        g.transform().setPosition(at);
        return g.addComponent<NavMeshAgent>();
    }
    /// Steps frames until `done` holds or `seconds` of game time pass; true when it held.
    bool runUntil(const std::function<bool()>& done, float seconds) {
        // The condition is tested after a frame, never before the first, so a state left from
        // before the call has to survive one step to count. A limit shorter than one frame gives
        // zero iterations and returns false.
        for (int i = 0; i < int(seconds / kFrame); ++i) {
            engine.frame(kFrame);
            if (done()) return true;
        }
        return false;
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.frame(kFrame);
    }
    // Distance alone is not enough, as an agent can be within range and still braking. Remaining
    // distance reads 0 without a path, so a resting agent that has no path also counts as arrived;
    // tests that depend on the path check it separately.
    static bool arrived(const NavMeshAgent& a) {
        return a.remainingDistance() <= a.stoppingDistance + NavMeshAgent::kArrivalDistance &&
               a.velocity().sqrLength() == 0;
    }
};

TEST_F(AgentTest, WalksRoundTheWallToItsDestination) {
    load("Walled");
    NavMeshAgent& a = spawn({-10, 0, 0});
    ASSERT_TRUE(a.isOnNavMesh());
    ASSERT_TRUE(a.setDestination({10, 0, 0}));
    EXPECT_TRUE(a.hasPath());
    EXPECT_FALSE(a.pathPending());
    EXPECT_EQ(a.pathStatus(), NavPathStatus::Complete);
    // The straight line is 20 m but leads through the wall. Going round its end takes two legs of
    // 10 m across and 15.4 m along, 18.36 m each, so the path must be longer than about 36.2 m.
    EXPECT_GT(a.remainingDistance(), 2 * std::hypot(10.0f, 15.4f) - 0.5f);

    bool crossedWall = false, facedTravel = false;
    const bool done = runUntil(
        [&] {
            const Vec3 p = a.transform().position();
            // Latched over the whole walk, so a single frame inside the wall's strip fails the
            // test. Rounding the end is allowed because |z| is beyond 15 there.
            crossedWall = crossedWall || (std::fabs(p.x) < 0.5f && std::fabs(p.z) < 15);
            const Vec3 v = a.velocity();
            // Heading is sampled above 90% of top speed, 3.15 m/s, where the direction of travel
            // is well defined. A dot product of 0.95 means within about 18 degrees, and one such
            // frame is enough because turning is limited to 120 degrees per second and lags in
            // bends.
            if (v.length() > a.speed * 0.9f)
                facedTravel =
                    facedTravel || Vec3::dot(a.transform().forward(), v.normalized()) > 0.95f;
            return arrived(a);
        },
        30);
    ASSERT_TRUE(done);
    EXPECT_FALSE(crossedWall);
    EXPECT_TRUE(facedTravel);
    EXPECT_LT(flatDistance(a.transform().position(), {10, 0, 0}), 0.1f);
    EXPECT_NEAR(a.transform().position().y, 0, 0.25f);
    EXPECT_LT(flatDistance(a.destination(), {10, 0, 0}), 0.05f);
    // At rest it stays put.
    const Vec3 rest = a.transform().position();
    run(15);
    EXPECT_LT(Vec3::distance(a.transform().position(), rest), 1e-3f);
}

TEST_F(AgentTest, StopsAtTheStoppingDistanceWithAndWithoutBraking) {
    load("Walled");
    for (bool braking : {true, false}) {
        SCOPED_TRACE(braking ? "auto braking" : "no braking");
        NavMeshAgent& a = spawn({-10, 0, -10});
        a.stoppingDistance = 2;
        a.autoBraking = braking;
        ASSERT_TRUE(a.setDestination({-10, 0, 5}));
        // The distance bound keeps the standing start from counting as the stop: before it moves,
        // the agent also has zero velocity, but 15 m to go. arrived() would not do in its place,
        // since it accepts the unbraked stop too but says nothing about which side of 2 m it fell
        // on.
        ASSERT_TRUE(runUntil(
            [&] { return a.velocity().sqrLength() == 0 && a.remainingDistance() < 3; }, 15));
        const float left = flatDistance(a.transform().position(), {-10, 0, 5});
        // Braking stops at the distance; without it the agent runs on while it brakes.
        if (braking)
            EXPECT_NEAR(left, 2, 0.15f);
        else
            EXPECT_LT(left, 2);
        // Unbraked, the agent starts to slow at 2 m and needs 3.5^2 / (2 * 8) = 0.77 m to halt,
        // which leaves about 1.23 m. Less than 0.9 m would mean it braked late or too weakly.
        EXPECT_GT(left, 0.9f);
        // The first agent has to go before the second starts from the same spot, or the two would
        // steer around each other and change the distances measured.
        engine.destroy(a.gameObject());
        run(1);
    }
}

TEST_F(AgentTest, CutOffOrOffMeshDestinationsArePartial) {
    load("Island");
    NavMeshAgent& a = spawn({-10, 0, -10});
    struct Case {
        const char* what;
        Vec3 goal;
        float gap;  ///< plan-view distance from the goal to the nearest reachable point, m
    };
    // The gaps add the 0.6 m by which the mesh ends short of an edge. For the second goal, 5 + 0.6
    // = 5.6 m puts the reachable end near x = 19.4, and the 0.4 m tolerance accepts 5.2 to 6.0 m.
    const Case cases[] = {
        {"on a block out of reach", {12, 3, 12}, 3 + 0.6f},
        {"off the floor", {25, 0, -10}, 5 + 0.6f},
    };
    // The same agent serves both goals, so the second plan starts from where the first partial
    // path ended.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(a.setDestination(c.goal));
        EXPECT_EQ(a.pathStatus(), NavPathStatus::Partial);
        EXPECT_NEAR(flatDistance(a.destination(), c.goal), c.gap, 0.4f);  // the reachable end
        ASSERT_TRUE(runUntil([&] { return arrived(a); }, 30));
        EXPECT_NEAR(flatDistance(a.transform().position(), c.goal), c.gap, 0.4f);
    }
    // Nothing near the goal: refused, no path, the agent stays.
    const Vec3 before = a.transform().position();
    EXPECT_FALSE(a.setDestination({100, 0, 100}));
    EXPECT_EQ(a.pathStatus(), NavPathStatus::Invalid);
    EXPECT_FALSE(a.hasPath());
    run(10);
    EXPECT_LT(Vec3::distance(a.transform().position(), before), 0.05f);
}

TEST_F(AgentTest, AgentOffTheMeshIsReportedAndRefusesDestinations) {
    load("Walled");
    NavMeshAgent& a = spawn({100, 0, 100}, "Lost");
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_TRUE(engine.log().contains("agent 'Lost'"));
    EXPECT_FALSE(a.setDestination({10, 0, 0}));
    EXPECT_FALSE(a.hasPath());
    EXPECT_FLOAT_EQ(a.remainingDistance(), 0);
    run(5);
    // Exact equality holds because an agent outside the crowd has no simulated position to write
    // to its transform.
    EXPECT_EQ(a.transform().position(), Vec3(100, 0, 100));
    // Warped onto the mesh, it joins the crowd.
    ASSERT_TRUE(a.warp({-10, 0, 10}));
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_TRUE(a.setDestination({-10, 0, 12}));
}

TEST_F(AgentTest, WarpMovesAtOnceAndClearsThePath) {
    load("Walled");
    NavMeshAgent& a = spawn({-10, 0, 0});
    ASSERT_TRUE(a.setDestination({10, 0, 0}));
    run(20);
    // Makes sure there is speed to lose; otherwise the zero velocity expected after the warp would
    // prove nothing.
    ASSERT_GT(a.velocity().length(), 1);
    ASSERT_TRUE(a.warp({-5, 0, -12}));
    EXPECT_LT(flatDistance(a.transform().position(), {-5, 0, -12}), 0.05f);
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(a.velocity(), Vec3{});
    run(10);
    EXPECT_LT(flatDistance(a.transform().position(), {-5, 0, -12}), 0.05f);
    // Off the mesh: refused, nothing moves.
    EXPECT_FALSE(a.warp({60, 0, 0}));
    EXPECT_LT(flatDistance(a.transform().position(), {-5, 0, -12}), 0.05f);
    EXPECT_TRUE(a.isOnNavMesh());
}

TEST_F(AgentTest, StoppedAgentBrakesHoldsItsPathAndResumes) {
    load("Walled");
    NavMeshAgent& a = spawn({-10, 0, -10});
    ASSERT_TRUE(a.setDestination({-10, 0, 10}));
    // Reaching 3.5 m/s at 8 m/s^2 takes 0.44 s, so after one second the agent is at top speed.
    run(30);
    ASSERT_GT(a.velocity().length(), 3);
    a.isStopped = true;
    engine.frame(kFrame);
    // One frame of braking takes off 8 / 30 = 0.27 m/s, leaving about 3.2 m/s. A full halt needs
    // some 14 frames, well inside the 30 that follow.
    EXPECT_GT(a.velocity().length(), 0.5f);  // braking at 8 m/s^2, not halted at once
    run(30);
    EXPECT_EQ(a.velocity().sqrLength(), 0);
    const Vec3 held = a.transform().position();
    run(30);
    EXPECT_LT(Vec3::distance(a.transform().position(), held), 1e-3f);
    EXPECT_TRUE(a.hasPath());
    a.isStopped = false;
    ASSERT_TRUE(runUntil([&] { return arrived(a); }, 20));
    EXPECT_LT(flatDistance(a.transform().position(), {-10, 0, 10}), 0.1f);
}

TEST_F(AgentTest, TimeScaleZeroFreezesAgents) {
    load("Walled");
    NavMeshAgent& a = spawn({-10, 0, -10});
    ASSERT_TRUE(a.setDestination({-10, 0, 10}));
    run(10);
    engine.time().setTimeScale(0);
    const Vec3 frozen = a.transform().position();
    run(30);
    EXPECT_EQ(a.transform().position(), frozen);
    engine.time().setTimeScale(1);
    run(10);
    // Accelerating from rest at 8 m/s^2, ten frames cover at most 0.49 m. Passing half a metre
    // therefore shows that the speed gained before the freeze was kept.
    EXPECT_GT(Vec3::distance(a.transform().position(), frozen), 0.5f);
}

TEST_F(AgentTest, CrossesAnOffMeshLinkAndReportsIt) {
    load("Gap");
    NavMeshAgent& a = spawn({-8, 0, 0});
    ASSERT_TRUE(a.setDestination({8, 0, 0}));
    EXPECT_EQ(a.pathStatus(), NavPathStatus::Complete);
    OffMeshLink* link = engine.find("Link")->getComponent<OffMeshLink>();
    ASSERT_TRUE(runUntil([&] { return a.isOnOffMeshLink(); }, 10));
    const OffMeshLinkData data = a.currentOffMeshLinkData();
    EXPECT_TRUE(data.valid);
    EXPECT_EQ(data.link.get(), link);
    // The ends as Detour joined them to the mesh, whose edges lie 0.6 m in from the floors'.
    EXPECT_NEAR(data.startPos.x, -1.5f, 0.5f);
    EXPECT_NEAR(data.endPos.x, 1.5f, 0.5f);
    EXPECT_LT(a.transform().position().x, -0.5f);
    // The agent takes the link from up to 2.5 radii before its start, here 1.25 m. With the start
    // near x = -1.5 it may still stand at about -2.75 when the crossing begins.
    EXPECT_GT(a.transform().position().x, -3.0f);
    ASSERT_TRUE(runUntil([&] { return !a.isOnOffMeshLink(); }, 5));
    EXPECT_GT(a.transform().position().x, 1.0f);
    EXPECT_FALSE(a.currentOffMeshLinkData().valid);
    ASSERT_TRUE(runUntil([&] { return arrived(a); }, 10));
    EXPECT_LT(flatDistance(a.transform().position(), {8, 0, 0}), 0.1f);
}

TEST_F(AgentTest, WithoutAutoTraverseTheAgentWaitsForCompletion) {
    load("Gap");
    NavMeshAgent& a = spawn({-8, 0, 0});
    a.autoTraverseOffMeshLink = false;
    ASSERT_TRUE(a.setDestination({8, 0, 0}));
    ASSERT_TRUE(runUntil([&] { return a.isOnOffMeshLink(); }, 10));
    run(60);
    EXPECT_TRUE(a.isOnOffMeshLink());
    // Read before the link is completed, because the data turns invalid once the agent is off the
    // link and the end point is still needed below.
    const OffMeshLinkData data = a.currentOffMeshLinkData();
    EXPECT_LT(flatDistance(a.transform().position(), data.startPos), 0.01f);
    // The agent is held at the start point, not circling or pushing against the edge, so its
    // velocity is exactly zero.
    EXPECT_EQ(a.velocity(), Vec3{});
    a.completeOffMeshLink();
    EXPECT_FALSE(a.isOnOffMeshLink());
    EXPECT_LT(flatDistance(a.transform().position(), data.endPos), 0.01f);
    ASSERT_TRUE(runUntil([&] { return arrived(a); }, 10));
    EXPECT_LT(flatDistance(a.transform().position(), {8, 0, 0}), 0.1f);
}

TEST_F(AgentTest, PlacedWhileTheSceneWakesAndSentOnAtOnce) {
    engine.scenes().add("Sent", [](Scene& s) {
        navtest::walled(s);
        GameObject& g = s.create("Soldier");
        g.transform().setPosition({-10, 0, -10});
        g.addComponent<NavMeshAgent>();
        // Added after the agent, which it looks up on its own object when it wakes. This covers
        // game code that sends an agent off while its scene is still loading, when the mesh and
        // the agent's crowd slot must already be usable.
        g.addComponent<GoOnAwake>().goal = {-10, 0, 10};
    });
    load("Sent");
    GameObject* g = engine.find("Soldier");
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->getComponent<NavMeshAgent>()->isOnNavMesh());
    EXPECT_TRUE(g->getComponent<GoOnAwake>()->accepted);
}

TEST_F(AgentTest, CloneCopiesSettingsAndJoinsTheCrowdOnItsOwn) {
    load("Walled");
    NavMeshAgent& a = spawn({-10, 0, -10});
    a.speed = 5;
    a.stoppingDistance = 1;
    a.obstacleAvoidanceType = ObstacleAvoidance::LowQuality;
    ASSERT_TRUE(a.setDestination({-10, 0, 10}));
    // The source is on its way somewhere when it is copied. Copying Runtime copies nothing, so the
    // clone has the settings but no path, and takes a crowd slot of its own at the position given
    // here.
    GameObject& copy = engine.instantiate(a.gameObject(), {-12, 0, -10}, Quat::identity());
    NavMeshAgent& b = *copy.getComponent<NavMeshAgent>();
    EXPECT_FLOAT_EQ(b.speed, 5);
    EXPECT_FLOAT_EQ(b.stoppingDistance, 1);
    EXPECT_EQ(b.obstacleAvoidanceType, ObstacleAvoidance::LowQuality);
    EXPECT_TRUE(b.isOnNavMesh());
    EXPECT_FALSE(b.hasPath());
    EXPECT_EQ(nav.agentCount(), 2);
    // A disabled agent leaves the crowd; enabled again it rejoins where it stands.
    a.setEnabled(false);
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(nav.agentCount(), 1);
    // Moved while out of the crowd, so that rejoining has to start from the transform and not from
    // the place where the agent left.
    a.transform().setPosition({10, 0, 10});
    a.setEnabled(true);
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_LT(flatDistance(a.nextPosition(), {10, 0, 10}), 0.05f);
    engine.destroy(copy);
    run(1);
    EXPECT_EQ(nav.agentCount(), 1);
}

TEST_F(AgentTest, FollowsItsTransformWhenCodeMovesIt) {
    load("Walled");
    NavMeshAgent& a = spawn({-10, 0, -10});
    ASSERT_TRUE(a.setDestination({-10, 0, 10}));
    run(5);
    a.transform().setPosition({-15, 0, 0});
    engine.frame(kFrame);
    // The half metre allows for the step taken in this frame, at most 3.5 / 30 = 0.12 m, and for
    // snapping to the mesh. Unlike warp(), moving the transform keeps the path, and the agent
    // walks on from its new place.
    EXPECT_LT(flatDistance(a.nextPosition(), {-15, 0, 0}), 0.5f);
    EXPECT_TRUE(a.hasPath());
    ASSERT_TRUE(runUntil([&] { return arrived(a); }, 20));
    EXPECT_LT(flatDistance(a.transform().position(), {-10, 0, 10}), 0.1f);
}

TEST_F(AgentTest, WithoutUpdatePositionOnlyTheSimulationMoves) {
    load("Walled");
    NavMeshAgent& a = spawn({-10, 0, -10});
    a.updatePosition = false;
    a.baseOffset = 1;
    ASSERT_TRUE(a.setDestination({-10, 0, 10}));
    const Vec3 start = a.transform().position();
    run(30);
    EXPECT_EQ(a.transform().position(), start);
    // Speeding up covers 0.77 m in 0.44 s, and the remaining 0.56 s at 3.5 m/s adds about 2 m, so
    // the simulated agent is near z = -7.3 while its transform has not moved.
    EXPECT_GT(a.nextPosition().z, -8);
    EXPECT_NEAR(a.nextPosition().y, 1, 0.25f);
    EXPECT_GT(a.steeringTarget().z, a.nextPosition().z);
}

TEST_F(AgentTest, FollowsAPathFromCalculatePathAndRefusesStaleOnes) {
    load("Walled");
    NavMeshAgent& a = spawn({-10, 0, 0});
    NavMeshPath path;
    // Planning alone leaves the agent without a path; it starts to walk when setPath() hands it
    // the result.
    ASSERT_TRUE(a.calculatePath({10, 0, 0}, path));
    ASSERT_TRUE(a.setPath(path));
    EXPECT_EQ(a.pathStatus(), NavPathStatus::Complete);
    ASSERT_TRUE(runUntil([&] { return arrived(a); }, 30));
    EXPECT_LT(flatDistance(a.transform().position(), {10, 0, 0}), 0.1f);
    // After another bake the polygon ids mean nothing: refused.
    nav.bake(*engine.activeScene());
    EXPECT_FALSE(a.setPath(path));
    EXPECT_EQ(a.pathStatus(), NavPathStatus::Invalid);
    EXPECT_TRUE(a.isOnNavMesh());
}

TEST_F(AgentTest, BadSettingsAreLoggedOnceAndReplaced) {
    load("Walled");
    NavMeshAgent& a = spawn({-10, 0, -10}, "Odd");
    // Two settings are bad at once and are read again in every frame, yet one log line is expected
    // for the agent. With the speed replaced, the agent accepts its destination but stays where it
    // is.
    a.speed = NAN;
    a.radius = -1;
    ASSERT_TRUE(a.setDestination({-10, 0, 10}));
    run(20);
    size_t lines = 0;
    // Goes through as many lines as the log's ring holds and counts the matches, because
    // contains() could not tell one line from many.
    for (const auto& l : engine.log().last(Log::kRingLines))
        lines += l.text.find("agent 'Odd' has a setting") != std::string::npos;
    EXPECT_EQ(lines, 1u);
    EXPECT_LT(flatDistance(a.transform().position(), {-10, 0, -10}), 0.05f);
    EXPECT_FALSE(a.setDestination({NAN, 0, 0}));
    EXPECT_FALSE(a.warp({0, INFINITY, 0}));
}

TEST_F(AgentTest, AgentsAvoidEachOther) {
    load("Walled");
    NavMeshAgent& a = spawn({-10, 0, -10});
    NavMeshAgent& b = spawn({-10, 0, 10});
    // The two swap places along the same line x = -10, so without avoidance they would walk
    // through each other and the closest distance would be near zero. With radii of 0.5 m the
    // centres should stay 1 m apart, and 0.2 m of overlap is tolerated.
    ASSERT_TRUE(a.setDestination({-10, 0, 10}));
    ASSERT_TRUE(b.setDestination({-10, 0, -10}));
    float closest = 100;
    runUntil(
        [&] {
            closest =
                std::min(closest, flatDistance(a.transform().position(), b.transform().position()));
            return arrived(a) && arrived(b);
        },
        20);
    EXPECT_GT(closest, a.radius + b.radius - 0.2f);
}

TEST_F(AgentTest, OnlyAgentsWithNothingInReachSteerWithoutAvoidance) {
    // Radius 0.5 reaches 6 m, 1.0 reaches 12 m, 0.25 reaches 3 m. The floor's border lies
    // 9.6 m from (-10, -10) and the wall's face 9.1 m.
    struct Body {
        Vec3 at;
        float radius;
        ObstacleAvoidance avoidance;
    };
    struct Case {
        const char* what;
        std::vector<Body> bodies;
        int unobstructed;
    };
    const auto high = ObstacleAvoidance::HighQuality;
    // Reach is 12 times the radius. The offset pair is 3 m apart in x and 4 m in z, 5 m in all and
    // inside the 6 m reach, so neither counts; at 7 m both do. In the mixed pairs the distance is
    // also 5 m, beyond the thin agent's 3 m but within the wide one's 12 m, so one counts.
    const Case cases[] = {
        {"alone in the open", {{{-10, 0, -10}, 0.5f, high}}, 1},
        {"alone, avoidance off", {{{-10, 0, -10}, 0.5f, ObstacleAvoidance::None}}, 0},
        {"a wall 3 m ahead of it", {{{-4, 0, -10}, 0.5f, high}}, 0},
        {"the floor's border 1.6 m off", {{{-18, 0, -10}, 0.5f, high}}, 0},
        {"two 4 m apart", {{{-10, 0, -10}, 0.5f, high}, {{-10, 0, -6}, 0.5f, high}}, 0},
        {"two 4 m apart in z and x", {{{-10, 0, -10}, 0.5f, high}, {{-13, 0, -6}, 0.5f, high}}, 0},
        {"two 7 m apart", {{{-10, 0, -10}, 0.5f, high}, {{-10, 0, -3}, 0.5f, high}}, 2},
        // The short one reaches no one; the long one sees it (and walls). Both sides, as
        // a pair is looked at from one of its ends.
        {"long reach 5 m off to the west",
         {{{-10, 0, -10}, 0.25f, high}, {{-11, 0, -5.1f}, 1.0f, high}},
         1},
        {"long reach 5 m off to the east",
         {{{-10, 0, -10}, 0.25f, high}, {{-9, 0, -5.1f}, 1.0f, high}},
         1},
        // A neighbour counts whatever its own avoidance.
        {"beside one that does not avoid",
         {{{-10, 0, -10}, 0.5f, high}, {{-10, 0, -6}, 0.5f, ObstacleAvoidance::None}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load("Walled");
        for (const Body& b : c.bodies) {
            NavMeshAgent& a = spawn(b.at);
            a.radius = b.radius;
            a.obstacleAvoidanceType = b.avoidance;
            ASSERT_TRUE(a.isOnNavMesh());
            // A goal one metre on gives every agent a path, so that none is idle when the counter
            // is read.
            ASSERT_TRUE(a.setDestination(b.at + Vec3{0, 0, 1}));
        }
        engine.frame(kFrame);
        EXPECT_EQ(nav.timers().unobstructedAgents, c.unobstructed);
    }
}

TEST_F(AgentTest, AgentsHeldAtRestOnTheirPathSkipAvoidanceAndStayPut) {
    // Each beside a walker (in its reach) and the wall, so that their avoidance is not empty.
    struct Case {
        const char* what;
        std::function<void(NavMeshAgent&)> hold;
        int resting;
    };
    // Resting takes a path to hold. An agent stopped without one is expected to count 0 here, and
    // so is one with a radius of 0.01 m although it is stopped on its path.
    const Case cases[] = {
        {"stopped on its path",
         [](NavMeshAgent& a) {
             ASSERT_TRUE(a.setDestination({-4, 0, 10}));
             a.isStopped = true;
         },
         1},
        {"arrived",
         [&](NavMeshAgent& a) {
             ASSERT_TRUE(a.setDestination({-4, 0, -9}));
             ASSERT_TRUE(runUntil([&] { return arrived(a); }, 5));
         },
         1},
        {"stopped without a path", [](NavMeshAgent& a) { a.isStopped = true; }, 0},
        {"stopped, thinner than 5 cm",
         [](NavMeshAgent& a) {
             a.radius = 0.01f;
             ASSERT_TRUE(a.setDestination({-4, 0, 10}));
             a.isStopped = true;
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load("Walled");
        NavMeshAgent& held = spawn({-4, 0, -10});
        c.hold(held);
        run(10);
        // Starts 3 m aside and 4 m behind the held agent, 5 m away and so inside the 6 m reach,
        // then passes it at 3 m. It comes in after the held agent has had its ten frames to
        // settle.
        NavMeshAgent& walker = spawn({-7, 0, -14});
        ASSERT_TRUE(walker.setDestination({-7, 0, 0}));
        const Vec3 at = held.transform().position();
        for (int i = 0; i < 30; ++i) {
            engine.frame(kFrame);
            EXPECT_EQ(nav.timers().restingAgents, c.resting);
        }
        // Held agents must not drift at all, so the comparison is exact. The cases that expect 0
        // go through normal steering and are not held to this.
        if (c.resting) {
            EXPECT_EQ(held.velocity(), Vec3{});
            EXPECT_EQ(held.transform().position(), at);
        }
        EXPECT_GT(walker.transform().position().z, -13);  // it walked past meanwhile
    }
}

TEST_F(AgentTest, IdleAgentsSkipAvoidanceAndMoveAsWithItOff) {
    // Each beside a walker (in its reach) and the wall, so that its avoidance is not empty;
    // run once avoiding and once with avoidance off, both agents take the same steps.
    struct Case {
        const char* what;
        // The second argument steps the engine of the current pass. The fixture's own run() would
        // step the fixture's engine, in which this agent does not exist.
        std::function<void(NavMeshAgent&, const std::function<void(int)>&)> hold;
        int idle;
    };
    const Case cases[] = {
        {"never sent anywhere", [](NavMeshAgent&, auto&) {}, 1},
        {"stopped, never sent anywhere", [](NavMeshAgent& a, auto&) { a.isStopped = true; }, 1},
        {"arrived, path cleared",
         [](NavMeshAgent& a, auto& run) {
             ASSERT_TRUE(a.setDestination({-4, 0, -9}));
             run(60);
             a.resetPath();
         },
         1},
        // Still sliding to a halt at its acceleration.
        {"path cleared while walking",
         [](NavMeshAgent& a, auto& run) {
             ASSERT_TRUE(a.setDestination({-4, 0, 10}));
             // Eight frames bring the agent to about 2.1 m/s, so it needs roughly as many again to
             // stop, and the 30 recorded frames take in the whole slide.
             run(8);
             a.resetPath();
         },
         1},
        {"walking",
         [](NavMeshAgent& a, auto&) {
             ASSERT_TRUE(a.setDestination({-4, 0, 10}));
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Vec3> steps[2];
        for (int pass = 0; pass < 2; ++pass) {
            // A new engine for each pass gives both the same starting state, which the exact
            // comparison of positions below depends on.
            Engine e;
            e.log().setEcho(false);
            NavWorld& world = e.addSystem<NavWorld>(e);
            e.scenes().add("Walled", navtest::walled);
            ASSERT_TRUE(e.loadSceneNow("Walled"));
            const auto run = [&](int frames) {
                for (int i = 0; i < frames; ++i)
                    e.frame(kFrame);
            };
            GameObject& h = e.createObject("Held");
            h.transform().setPosition({-4, 0, -10});
            auto& held = h.addComponent<NavMeshAgent>();
            c.hold(held, run);  // the same way in both passes
            // Set after the hold step, so the way there is walked with the default avoidance in
            // both passes and the runs differ just in the frames recorded.
            held.obstacleAvoidanceType =
                pass ? ObstacleAvoidance::HighQuality : ObstacleAvoidance::None;
            GameObject& w = e.createObject("Walker");
            w.transform().setPosition({-7, 0, -14});
            ASSERT_TRUE(w.addComponent<NavMeshAgent>().setDestination({-7, 0, 0}));
            for (int i = 0; i < 30; ++i) {
                e.frame(kFrame);
                EXPECT_EQ(world.timers().idleAgents, pass ? c.idle : 0);
                steps[pass].push_back(h.transform().position());
                steps[pass].push_back(w.transform().position());
            }
            EXPECT_GT(w.transform().position().z, -13);  // it walked past meanwhile
        }
        // A walking agent may really steer around the other, so its two runs are allowed to
        // differ; it is there to show that it is not counted as idle.
        if (!c.idle) continue;
        for (size_t i = 0; i < steps[0].size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(steps[0][i].x, steps[1][i].x);
            EXPECT_EQ(steps[0][i].z, steps[1][i].z);
        }
    }
}

TEST_F(AgentTest, OnlyAgentsInTheirTargetsPolygonSkipTheShortcutTest) {
    struct Case {
        const char* what;
        Vec3 goal;  // from (-10, 0, -10)
        bool stopped;
        int samePolygon;
    };
    // Being stopped makes no difference to the count, since the agent still has a path and stands
    // in its target's polygon. The goal behind the wall lies in another polygon.
    const Case cases[] = {
        {"a step away", {-10, 0, -9.5f}, false, 1},
        {"a step away, stopped", {-10, 0, -9.5f}, true, 1},
        {"round the wall", {10, 0, -10}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load("Walled");
        NavMeshAgent& a = spawn({-10, 0, -10});
        ASSERT_TRUE(a.setDestination(c.goal));
        a.isStopped = c.stopped;
        engine.frame(kFrame);
        engine.frame(kFrame);  // the first step finds the corners of the new path
        EXPECT_EQ(nav.timers().samePolygonAgents, c.samePolygon);
        a.resetPath();
        engine.frame(kFrame);
        EXPECT_EQ(nav.timers().samePolygonAgents, 0);  // no path, no shortcut test
    }
}

TEST_F(AgentTest, AnAgentWithNothingToAvoidWalksAsWithAvoidanceOff) {
    // Alone in the open for its whole walk, a high-quality agent takes the same steps as one
    // with avoidance off.
    std::vector<Vec3> walks[2];
    for (int pass = 0; pass < 2; ++pass) {
        Engine e;
        e.log().setEcho(false);
        e.addSystem<NavWorld>(e);
        e.scenes().add("Walled", navtest::walled);
        ASSERT_TRUE(e.loadSceneNow("Walled"));
        GameObject& g = e.createObject("Agent");
        g.transform().setPosition({-10, 0, -12});
        auto& a = g.addComponent<NavMeshAgent>();
        a.obstacleAvoidanceType = pass ? ObstacleAvoidance::HighQuality : ObstacleAvoidance::None;
        ASSERT_TRUE(a.setDestination({-13, 0, -7}));
        // The walk is 5.8 m, about two seconds with speeding up and braking, so three seconds
        // record the stop as well as the way there.
        for (int i = 0; i < 90; ++i) {
            e.frame(kFrame);
            walks[pass].push_back(g.transform().position());
        }
        // The pass number doubles as the expected count: 0 with avoidance off, 1 with it on.
        EXPECT_EQ(e.system<NavWorld>()->timers().unobstructedAgents, pass);
    }
    for (size_t i = 0; i < walks[0].size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(walks[0][i].x, walks[1][i].x);
        EXPECT_EQ(walks[0][i].z, walks[1][i].z);
    }
    EXPECT_LT(flatDistance(walks[1].back(), {-13, 0, -7}), 0.1f);
}

TEST_F(AgentTest, FullCrowdRefusesTheNextAgentWithALogLine) {
    load("Walled");
    // Fills a grid of 16 to a row at half a metre: agent 17 gets column 1, row 1 and stands at
    // (-17.5, -17.5). The agents overlap, as their radius is 0.5 m, but joining the crowd does not
    // depend on free space.
    for (int i = 0; i < NavWorld::kMaxAgents; ++i)
        spawn({-18.0f + float(i % 16) * 0.5f, 0, -18.0f + float(i / 16) * 0.5f});
    EXPECT_EQ(nav.agentCount(), NavWorld::kMaxAgents);
    // Placed on open mesh far from the grid, so the full crowd is the one reason left to refuse
    // it.
    NavMeshAgent& extra = spawn({10, 0, 10}, "Extra");
    EXPECT_FALSE(extra.isOnNavMesh());
    EXPECT_TRUE(engine.log().contains("the crowd is full"));
    run(2);
}

// Each agent reads its own crowd slot through every change of slots: agents leaving and
// rejoining, a warp, a new bake (all slots handed out afresh) and a destroyed agent's slot
// going to a newcomer.
TEST_F(AgentTest, ReadsFollowTheAgentsOwnSlotThroughCrowdChanges) {
    load("Walled");
    struct Walker {
        Vec3 start, goal;
        float offset;
        NavMeshAgent* agent = nullptr;
    };
    // The goals lie much farther apart than the 0.5 m allowed below, so an agent that read
    // another's slot would report the wrong destination.
    std::vector<Walker> walkers = {{{-10, 0, -10}, {-10, 0, 10}, 0.0f},
                                   {{10, 0, 10}, {10, 0, -10}, 0.25f},
                                   {{-10, 0, 0}, {10, 0, 0}, 0.5f},
                                   {{-5, 0, -12}, {5, 0, 12}, 0.75f}};
    for (Walker& w : walkers) {
        w.agent = &spawn(w.start);
        w.agent->baseOffset = w.offset;
        ASSERT_TRUE(w.agent->setDestination(w.goal));
    }
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on one another: the first agent is still out when the mesh is baked again,
    // and later rejoins a crowd whose slots were handed out without it.
    const Step steps[] = {
        {"walking", [] {}},
        {"first disabled", [&] { walkers[0].agent->setEnabled(false); }},
        {"rebaked", [&] { nav.bake(*engine.activeScene()); }},
        {"first enabled again", [&] { walkers[0].agent->setEnabled(true); }},
        {"second warped",
         [&] {
             EXPECT_TRUE(walkers[1].agent->warp({10, 0, -5}));
         }},
        {"third destroyed, a newcomer",
         [&] {
             engine.destroy(walkers[2].agent->gameObject());
             run(1);
             // The old pointer is dead once its object is destroyed, so it is replaced before the
             // checks below use it again.
             walkers[2].agent = &spawn(walkers[2].start, "Newcomer");
             walkers[2].agent->baseOffset = walkers[2].offset;
         }},
        {"fourth stopped", [&] { walkers[3].agent->isStopped = true; }},
    };
    for (const Step& step : steps) {
        step.change();
        for (Walker& w : walkers) {
            // Sends on the agents that lost their path in this step, for example by a warp, by
            // rejoining or by being new. Those that kept theirs are left alone, so it is their old
            // path that is checked.
            if (w.agent->isActiveAndEnabled() && !w.agent->hasPath()) {
                ASSERT_TRUE(w.agent->setDestination(w.goal)) << step.what;
            }
        }
        run(5);
        for (size_t i = 0; i < walkers.size(); ++i) {
            const NavMeshAgent& a = *walkers[i].agent;
            SCOPED_TRACE(std::string(step.what) + ", agent " + std::to_string(i));
            const bool in = a.isActiveAndEnabled();
            EXPECT_EQ(a.isOnNavMesh(), in);
            EXPECT_EQ(a.hasPath(), in);
            EXPECT_FALSE(a.pathPending());
            // Exact for agents in and out of the crowd: one inside has just had its simulated
            // position written to the transform, and one outside reports the transform itself.
            EXPECT_EQ(a.nextPosition(), a.transform().position());
            if (!in) {
                EXPECT_EQ(a.velocity(), Vec3{});
                EXPECT_EQ(a.remainingDistance(), 0);
                continue;
            }
            EXPECT_LT(flatDistance(a.destination(), walkers[i].goal), 0.5f);
            EXPECT_NEAR(a.transform().position().y - walkers[i].offset, 0, 0.3f);
            // No agent can have arrived: all the steps together run 36 frames, 1.2 s or at most
            // 4.2 m. The shortest way left is the warped agent's 5 m.
            EXPECT_GT(a.remainingDistance(), 0);
            const Vec3 toCorner = a.steeringTarget() - a.nextPosition();
            const Vec3 v = a.desiredVelocity();
            // A stopped agent may want no velocity and is passed over. For the others a positive
            // dot product in the plane means they head within 90 degrees of their own next corner.
            if (v.sqrLength() > 0) {
                EXPECT_GT(v.x * toCorner.x + v.z * toCorner.z, 0);
            }
        }
    }
}

}  // namespace
}  // namespace engine
