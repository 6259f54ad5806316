// The machine yards: the tank yard's tanks, their aim and the patrol's lap; the turret yard's
// guns around the player and what their shots alert; the car yard's car worn down by its gun;
// the goal yard's bar; the helicopter ride.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "combat/FPSPlayer.h"
#include "content/machines/CarYard.h"
#include "content/machines/GoalYard.h"
#include "content/machines/HeliRide.h"
#include "content/machines/TankYard.h"
#include "content/machines/TurretYard.h"
#include "content/testing/GameTest.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemyTankMovement.h"
#include "enemies/EnemyTankTurret.h"
#include "enemies/Turret.h"
#include "enemies/VehicleControl.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Text.h"
#include "missions/GameOverAndCompleteHandler.h"

namespace content::machines {
namespace {

using engine::GameObject;
using engine::Vec3;

// Each test calls open() first; the other helpers look into the scene it loaded. Lookups throw
// with a message, so a missing object fails the test by name instead of through a null pointer.
class MachineYards : public testing::GameTest {
protected:
    // Registers all five yards, whichever one is asked for. ASSERT_TRUE returns from open() alone,
    // so after a failed load the test body still goes on.
    void open(std::string_view scene) {
        registerTankYard(engine.scenes());
        registerTurretYard(engine.scenes());
        registerCarYard(engine.scenes());
        registerGoalYard(engine.scenes());
        registerHeliRide(engine.scenes());
        ASSERT_TRUE(engine.loadSceneNow(std::string(scene)));
        // One frame lets the scene's scripts start before a test reads them.
        frames(1);
    }
    GameObject& object(const std::string& path) {
        GameObject* g = engine.find(path);
        if (!g) throw std::runtime_error("no active object " + path);
        return *g;
    }
    GameObject& rig() {
        game::FPSPlayer* p = game::FPSPlayer::Instance.get();
        if (!p) throw std::runtime_error("no player rig");
        return p->gameObject();
    }
    // Distance over the ground, ignoring height: {0, 0, 0} and {3, 9, 4} are 5 m apart.
    float flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
    // A scene without a handler counts as not ended.
    bool ended() {
        const auto* end = game::GameOverAndCompleteHandler::Instance.get();
        return end && end->ended();
    }
};

TEST_F(MachineYards, TheTankTurnsOnThePlayerInAboutFiveSecondsAndThePatrolLapsInAMinute) {
    open(kTankYard);
    game::FPSPlayer::Instance->invulnerable = true;  // the lap outlasts the player otherwise
    EXPECT_EQ(object("HUD Canvas/TankCount").getComponent<engine::Text>()->text, " 2 / 2");
    GameObject& tank = object("Tanks/Tank");
    EXPECT_NEAR(flat(tank.transform().position(), {}), 35, 0.1f);
    auto* aim = tank.getComponent<game::EnemyTankTurret>();
    const auto facesPlayer = [&] {
        const engine::Transform& t = aim->rotator->transform();
        Vec3 to = rig().transform().position() - t.position();
        to.y = 0;
        // A dot product of 0.995 allows about 5.7 degrees between the turret's heading and the
        // player.
        return Vec3::dot(t.forward(), to.normalized()) > 0.995f;
    };
    // The turret must start turned away, or the timing below would prove nothing.
    EXPECT_FALSE(facesPlayer());
    EXPECT_FALSE(until(facesPlayer, 3.5f)) << "150 degrees take about 5 s";
    // This wait follows the 3.5 s above, so the turret has to come round between 3.5 and 6.5 s;
    // 150 degrees at 30 a second take 5.
    EXPECT_TRUE(until(facesPlayer, 3));
    EXPECT_NEAR(flat(object("Far Tank").transform().position(), {}), kFarTankDistance, 0.1f);

    // The patrol drives P0 .. P3 and is back at its first waypoint within a minute.
    auto* patrol = object("Tanks/Patrol Tank").getComponent<game::EnemyTankMovement>();
    ASSERT_EQ(patrol->path.size(), size_t(4));
    int laps = 0, last = patrol->currentPathObj;
    const bool lapped = until(
        [&] {
            // Counts the step from the last waypoint to the first. Merely starting at waypoint 0
            // is no lap, since `last` begins with the current index.
            if (patrol->currentPathObj == 0 && last == 3) ++laps;
            last = patrol->currentPathObj;
            return laps > 0;
        },
        60);
    EXPECT_TRUE(lapped);
}

TEST_F(MachineYards, FourGunsAroundThePlayerFireAndTheirShotsAlertOnlyTheNearSentry) {
    open(kTurretYard);
    const Vec3 player = rig().transform().position();
    for (const char* name : {"TankGun", "b-11", "Flak Gun", "Plain Gun"}) {
        SCOPED_TRACE(name);
        GameObject& g = object(name);
        EXPECT_NEAR(flat(g.transform().position(), player), kGunDistance, 0.1f);
        const float trigger = g.getComponent<engine::SphereCollider>()->radius();
        // The player starts inside the trigger of every gun here, so the guns need nobody to walk
        // in before they fire.
        EXPECT_GT(trigger, kGunDistance) << "its trigger holds the player";
        EXPECT_GT(flat(object("Far Sentry").transform().position(), g.transform().position()), 40);
    }
    EXPECT_TRUE(object("Flak Gun").compareTag("Flak88"));
    EXPECT_NEAR(
        flat(object("Sentry").transform().position(), object("Plain Gun").transform().position()),
        kSentryBeyond, 0.1f);
    // Taken before the wait, so any loss of hit points within the 4 s counts as being fired on.
    const float before = game::FPSPlayer::Instance->hitPoints;
    seconds(4);
    EXPECT_LT(game::FPSPlayer::Instance->hitPoints, before) << "fired on";
    EXPECT_EQ(object("Sentry").getComponent<game::CharacterStats>()->alertLevel, 100);
    EXPECT_EQ(object("Far Sentry").getComponent<game::CharacterStats>()->alertLevel, 0);
}

TEST_F(MachineYards, TheCarsGunStopsTheCarAndLosesTheMission) {
    open(kCarYard);
    GameObject& car = object(kPlayerCar);
    EXPECT_TRUE(car.compareTag("Player"));
    ASSERT_NE(car.getComponent<game::VehicleControl>(), nullptr);
    // No AI script may be attached: this is the player's own car.
    EXPECT_EQ(car.getComponent<game::VehicleControl>()->AIVScript.get(), nullptr);
    // The car's stop shows as its VehicleControl being switched off; the extra second after it
    // leaves time for the mission to end.
    EXPECT_TRUE(until([&] { return !car.getComponent<game::VehicleControl>()->enabled(); }, 60));
    seconds(1);
    EXPECT_TRUE(ended()) << "the car mission's death";
}

TEST_F(MachineYards, TwoRunnersInTheGoalZoneFillTheBarAndLoseTheMission) {
    open(kGoalYard);
    // The first wait must run out: by 30 s the mission may not have ended. The second then gives
    // it up to 90 s in all.
    EXPECT_FALSE(until([&] { return ended(); }, 30)) << "Runner B waits 20 s";
    EXPECT_TRUE(until([&] { return ended(); }, 60));
    EXPECT_GT(object("Stayer").getComponent<game::CharacterStats>()->health, 0);
}

TEST_F(MachineYards, TheRigRidesTheHelicopterAndTheWreckExplodesOnce) {
    open(kHeliRide);
    // Falling 40 m takes about 2.9 s, and 3 + 8 = 11 s leaves a second to spare before the wreck
    // is looked for.
    constexpr float kAfter = 12;  ///< s: the wreck lands within 3 s and goes 8 s later
    seconds(kAfter);
    GameObject& heli = object("Helicopter");
    // Boarding is by parenting: the rig must hang from the helicopter's first child, so "Cabin"
    // has to stay first.
    EXPECT_EQ(rig().parent(), heli.child(0));
    // After 12 of the 20 s the helicopter is 60 * 12 / 20 = 36 m along, give or take 1 m.
    EXPECT_NEAR(heli.transform().position().z, kFlightLength * kAfter / kFlightSeconds, 1);
    EXPECT_NEAR(rig().transform().position().z, heli.transform().position().z, 1);
    // The cabin floor is 0.1 m above the helicopter's origin, so a rig that is still aboard stands
    // above the flight height.
    EXPECT_GT(rig().transform().position().y, kFlightHeight);
    EXPECT_EQ(engine.find("Falling Heli"), nullptr) << "gone 8 s after its crash";
    EXPECT_NE(engine.find("Heli Explosion"), nullptr);
}

}  // namespace
}  // namespace content::machines
