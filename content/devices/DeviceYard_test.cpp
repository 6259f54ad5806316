// The devices yard as laid out: the chain's five entries in order with the bomb as entry 2,
// the distances the devices' reaches are tested against (guards 10 and 25 m from the bomb,
// the crate 3 m, the alarm spawners 20 and 40 m from the camera), the plant sites as each
// other's other side, and the binding panel's six buttons.
#include "content/devices/DeviceYard.h"

#include <gtest/gtest.h>

#include "content/testing/GameTest.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "missions/Bomb.h"
#include "missions/DeactiveTimelineAndEnableTheObjectWhichYouWantToBeFocused.h"
#include "missions/HackSystem.h"
#include "missions/PointCollision.h"
#include "missions/PointsCollection.h"
#include "missions/bombPlanting.h"

namespace content::devices {
namespace {

using engine::GameObject;
using engine::Vec3;

// Loads the real yard scene into a test engine and checks how it is wired and laid out, not how
// its devices behave in play. The fixture registers and loads the scene afresh before a test and
// runs two frames, so the test bodies start from a scene already under way. Three tests then read
// objects by path and compare them with the layout constants. The last one runs the clock past the
// cut-scene's two moments, so its waits count on those two frames.
class DeviceYardTest : public testing::GameTest {
protected:
    void SetUp() override {
        // Set before the load, so that the scene runs on this step from its first frame.
        engine.time().setFixedDeltaTime(kStep);
        registerDeviceYard(engine.scenes());
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // against a scene that did not load.
        ASSERT_TRUE(engine.loadSceneNow(std::string(kScene)));
        // The timeline test subtracts these two frames from its first wait; change both together.
        frames(2);
    }
    GameObject& obj(const char* path) {
        GameObject* g = engine.find(path);
        EXPECT_NE(g, nullptr) << path;
        return *g;
    }
    Vec3 at(const char* path) { return obj(path).transform().position(); }
};

TEST_F(DeviceYardTest, TheChainHoldsItsFivePointsWithTheBombSecond) {
    const auto* chain = obj("Chain").getComponent<game::PointsCollection>();
    ASSERT_NE(chain, nullptr);
    std::vector<std::string> names;
    // An empty entry becomes an empty name, so a gap in the chain shows up in the comparison below
    // instead of crashing the loop.
    for (const auto& p : chain->Points)
        names.push_back(p ? p->name() : "");
    EXPECT_EQ(names,
              (std::vector<std::string>{"Point_1", "Point_2", "TimeBomb", "Point_3", "Point_4"}));
    EXPECT_GE(obj("Chain").childCount(), 2u);
    // Point 2 must refer to the very bomb object that follows it in the chain, hence the
    // comparison of addresses and not of names.
    EXPECT_EQ(chain->Points[1]->getComponent<game::PointCollision>()->Bomb.get(),
              chain->Points[2].get());
    // The Bomb component sits on the third child of the entry, not on the entry itself, so the
    // order of those children matters here.
    EXPECT_TRUE(chain->Points[2]->child(2)->getComponent<game::Bomb>());
    EXPECT_TRUE(chain->Points[0]->activeSelf());
    // Starts at 1 because the first point is the one entry that is switched on when the scene
    // begins.
    for (size_t i = 1; i < chain->Points.size(); ++i)
        EXPECT_FALSE(chain->Points[i]->activeSelf()) << names[i];
    EXPECT_TRUE(chain->Points[3]->findChild("HackTerminal"));
}

TEST_F(DeviceYardTest, TheDevicesStandAtTheDistancesTheirReachesAreTestedAgainst) {
    const Vec3 bomb = kBombAt;
    // The guards share the bomb's z, so the distance is the difference in x: 13.5 - 3.5 = 10 m
    // here and 28.5 - 3.5 = 25 m for the far one.
    EXPECT_NEAR(Vec3::distance(at("Guards/Guard_Near"), bomb), 10, 0.01f);
    EXPECT_NEAR(Vec3::distance(at("Guards/Guard_Far"), bomb), 25, 0.01f);
    // The crate's height is zeroed to measure along the ground, which leaves 12 - 9 = 3 m in z.
    EXPECT_NEAR(Vec3::distance(Vec3{at("BombCrate").x, 0, at("BombCrate").z}, bomb), 3, 0.01f);
    const Vec3 cam = at("Cameras/SecurityCam");
    EXPECT_NEAR(Vec3::distance(at("AlarmSpawner"), cam), kAlarmSpawnerReach, 0.01f);
    EXPECT_NEAR(Vec3::distance(at("FarAlarmSpawner"), cam), kFarAlarmSpawnerReach, 0.01f);
    EXPECT_GT(at("Guards/Guard_Near").x, kLaneHalf) << "behind the right wall";
    EXPECT_LT(at("SpawnZone").x, -kLaneHalf) << "past the left wall's door";
    EXPECT_FLOAT_EQ(kTerminalAt.y, 1.7f);
}

TEST_F(DeviceYardTest, ThePlantSitesAreEachOthersOtherSideAndThePanelReachesItsDevices) {
    auto* a = obj("PlantSite_A").getComponent<game::bombPlanting>();
    auto* b = obj("PlantSite_B").getComponent<game::bombPlanting>();
    ASSERT_TRUE(a && b);
    // Both directions are checked, as each site holds its own reference and one could be right
    // while the other is not.
    EXPECT_EQ(a->DeactiveOtherSideBomb.get(), &b->gameObject());
    EXPECT_EQ(b->DeactiveOtherSideBomb.get(), &a->gameObject());
    for (const char* name :
         {"ArmAlarm", "RaiseAlarm", "DestroyCamera", "CamerasOff", "EnemiesOff", "EnemiesOn"}) {
        SCOPED_TRACE(name);
        // The joined path is a temporary that lives until the end of this statement, long enough
        // for the lookup; its c_str() must not be kept in a variable.
        GameObject& button = obj((std::string("SceneBindings/") + name).c_str());
        EXPECT_TRUE(button.getComponent<engine::Button>());
    }
    EXPECT_TRUE(obj("BriefingUI").activeSelf());
}

TEST_F(DeviceYardTest, TheTimelineShowsTheBeaconAndEndsInTheHandOver) {
    GameObject& timeline = obj("TimeLine");
    GameObject& point1 = obj("Chain/Leg_1/Point_1");
    // Fetched before the clock runs, because the hand-over moves the beacon from the timeline to
    // point 1 and a later search under the timeline would miss it.
    GameObject* beaconAt = timeline.findChild("NullParent_0");
    GameObject* focusAt = point1.findChild("Object");
    // The argument true includes inactive objects; the hand-over is still switched off at this
    // time.
    auto* handOver =
        engine.findObjectOfType<game::DeactiveTimelineAndEnableTheObjectWhichYouWantToBeFocused>(
            true);
    ASSERT_TRUE(beaconAt && focusAt && handOver);
    GameObject &beacon = *beaconAt, &focus = *focusAt;
    EXPECT_FALSE(beacon.activeSelf()) << "under the briefing's cover";
    // With the two frames of SetUp this lands 3.2 s after loading, 0.2 s past the beacon's start.
    seconds(kBeaconFrom + 0.2f - 2 * kFrame);
    EXPECT_TRUE(beacon.activeSelf());
    EXPECT_FALSE(focus.activeSelf());
    EXPECT_FALSE(handOver->gameObject().activeSelf()) << "waits for the timeline's end";

    // Adds 2 s, reaching about 5.2 s, just past the timeline's end at 5 s.
    seconds(kTimelineEnd - kBeaconFrom);
    EXPECT_FALSE(timeline.activeSelf());
    EXPECT_EQ(beacon.parent(), &point1) << "kept on the point the timeline showed";
    EXPECT_TRUE(beacon.activeInHierarchy());
    EXPECT_TRUE(focus.activeInHierarchy());
    auto* play = obj("PlayButton").getComponent<engine::Animator>();
    ASSERT_NE(play, nullptr);
    // Gives the animator one more frame before its current state is read.
    frames(1);
    EXPECT_TRUE(play->getCurrentStateInfo(0).isName(
        game::DeactiveTimelineAndEnableTheObjectWhichYouWantToBeFocused::kPlayButtonState));
}

}  // namespace
}  // namespace content::devices
