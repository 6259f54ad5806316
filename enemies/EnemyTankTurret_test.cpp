// A tank's turret, waypoints, gun and shells around the player: the 70 m band, the yaw and
// pitch steps, the 80 m gun band around the briefing, the cooldown, and what a shell costs.
#include "enemies/EnemyTankTurret.h"

#include <gtest/gtest.h>

#include <cmath>

#include "content/testing/GameTest.h"
#include "enemies/EnemyShellScript.h"
#include "enemies/TankTestWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "missions/TempGameManager.h"

namespace game {
namespace {

using testing::TestTank;

/// The rig at the origin facing +Z; a tank at `tankAt` facing it.
class TankAroundPlayerTest : public content::testing::GameTest {
public:
    TestTank tank;
    engine::GameObject* shellTemplate = nullptr;

    // Stores the builder in `level` and loads it, so a test with a table can call this once per
    // row and start each from a fresh level. The builder outlives this call, which is why `tankAt`
    // and `movement` are captured by value while the fixture's own members are reached by
    // reference.
    void build(const engine::Vec3& tankAt, bool movement = false) {
        level = [&, tankAt, movement](engine::Scene& s) {
            auto spec = testing::tankSpec("Tank", "Untagged", 7, 7, tankAt);
            spec.movement = movement;
            tank = testing::buildTank(s, spec);
            // The rig looks along +Z and the tank stands ahead of it, so half a turn makes the two
            // face each other.
            tank.root->transform().setRotation(engine::Quat::euler(0, 180, 0));
            engine::GameObject& shell = s.createTemplate("Shell");
            shell.addComponent<engine::SphereCollider>().setRadius(0.1f);
            shell.addComponent<engine::Rigidbody>().setMass(10);
            shell.addComponent<EnemyShellScript>();
            shellTemplate = &shell;
            tank.gun->projectile = &shell;
        };
        load();
        // One frame lets the start methods run before a test changes settings or calls update() by
        // hand.
        frames(1);
    }
    float health() { return player().hitPoints; }
    // Counts the shells in the scene. The template does not count, since the tests expect 0 here
    // while it exists.
    int shells() { return int(engine.findObjectsOfType<EnemyShellScript>().size()); }
};

// The edge is exclusive: 69 m aims, 70 m does not. Two effects tell the cases apart. An aiming
// turret steps its yaw and its barrel ray clears Fire, because the ray misses the player; a turret
// out of range leaves both as they were.
TEST_F(TankAroundPlayerTest, Within70TheTurretAimsAndTheBarrelRayDecidesFire) {
    struct Row {
        float distance;
        bool aims;
    } const rows[] = {{69, true}, {70, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.distance);
        build({0, 0, 0});
        tank.turret->Target = rig.player;
        // The target's distance is measured from the tank's object.
        tank.root->transform().setPosition(rig.player->transform().position() +
                                           engine::Vec3{0, 0, r.distance});
        // Kinematic, so gravity and contacts cannot move the tank away from the distance under
        // test.
        tank.root->getComponent<engine::Rigidbody>()->setIsKinematic(true);
        engine::Transform& turret = tank.turret->rotator->transform();
        // Starts the turret well off the target, so that one aiming step shows as a change from 60
        // degrees.
        turret.setLocalEulerAngles({0, 60, 0});
        // Pitched down at the ground, well clear of the player.
        tank.turret->elevator->transform().setLocalEulerAngles({20, 0, 0});
        tank.gun->Fire = true;  // only the ray may clear it
        tank.turret->update();
        EXPECT_EQ(tank.gun->Fire, !r.aims) << "the barrel points away from the player";
        EXPECT_EQ(std::fabs(turret.localEulerAngles().y - 60) > 1e-3f, r.aims);
    }
}

// One turret goes through both states in turn: at 60 m the waypoint component is switched off and
// the throttle cut, at 75 m both components are on again.
TEST_F(TankAroundPlayerTest, StopWhenEnemySpottedHaltsTheTankWithin70AndDrivesOnBeyond) {
    build({0, 0, 60}, true);
    tank.turret->Target = rig.player;
    tank.turret->StopWhenEnemySpotted = true;
    // A throttle other than 0, so that the 0 expected below must come from the turret.
    tank.drive->accel = 0.7f;
    tank.turret->update();
    EXPECT_FALSE(tank.movement->enabled());
    EXPECT_EQ(tank.drive->accel, 0);
    tank.root->transform().setPosition({0, 0, 75});
    // Switched off by hand, because the halt above is checked on the movement component and the
    // throttle alone; the turret has to switch the drive back on itself.
    tank.drive->setEnabled(false);
    tank.turret->update();
    EXPECT_TRUE(tank.movement->enabled());
    EXPECT_TRUE(tank.drive->enabled());
}

// Each row sets a yaw, makes one Rotate call and compares the result. Equal limits of 0 and 0 mean
// that the turret turns freely; a real range such as -20 to 10 holds it at its ends.
TEST_F(TankAroundPlayerTest, TheYawStepsByTurnSpeedAndClampsOnlyWithLimits) {
    build({0, 0, 40});
    EnemyTankTurret& t = *tank.turret;
    engine::Transform& turret = t.rotator->transform();
    // The yaw change of one call at full input: turnSpeed is in degrees per second and the step
    // uses the fixed time step, not the frame time.
    const float step = 1 * t.turnSpeed * engine.time().fixedDeltaTime();
    struct Row {
        float from, input, min, max, expect;
    } const rows[] = {
        {170, 1, 0, 0, 170 + step},              // no limits: past 180 it goes on
        {179.9f, 1, 0, 0, 179.9f + step - 360},  // into (-180, 180]
        {10, 1, -20, 10, 10},                    // held at the limit
        {-20, -5, -20, 10, -20},                 // the input is clamped to [-1, 1]
    };
    for (const Row& r : rows) {
        t.minRotation = r.min;
        t.maxRotation = r.max;
        turret.setLocalEulerAngles({0, r.from, 0});
        t.Rotate(r.input);
        float yaw = turret.localEulerAngles().y;
        // Angles read back may lie between 180 and 360, while the table is signed: a yaw of -20
        // reads as 340 and is folded back to -20 here.
        if (yaw > 180) yaw -= 360;
        EXPECT_NEAR(yaw, r.expect, 1e-3f) << r.from << " " << r.input;
    }
}

// A negative pitch raises the barrel. A target 5 m above gives -0.3 of turnSpeed per second and
// one 0.5 m above the slower -0.2; exactly level counts as below and gives +0.2, so the barrel
// does not rest at height 0 but dips.
TEST_F(TankAroundPlayerTest, TheBarrelPitchesTowardsTheTargetAndDownWhenLevelWithIt) {
    build({0, 0, 40});
    EnemyTankTurret& t = *tank.turret;
    engine::Transform& barrel = t.elevator->transform();
    const float dt = engine.time().fixedDeltaTime();
    struct Row {
        float height;  ///< of the target above the barrel
        float pitchChange;
    } const rows[] = {{5, -0.3f}, {0.5f, -0.2f}, {0, 0.2f}, {-5, 0.3f}};
    for (const Row& r : rows) {
        // Each row starts from a level barrel, so the pitch read afterwards is the change made by
        // one call.
        barrel.setLocalEulerAngles({0, 0, 0});
        t.AimElevator(barrel.position() + engine::Vec3{0, r.height, 0});
        float pitch = barrel.localEulerAngles().x;
        // A raised barrel may read as just under 360; folding makes it the small negative angle of
        // the table.
        if (pitch > 180) pitch -= 360;
        EXPECT_NEAR(pitch, r.pitchChange * t.turnSpeed * dt, 1e-4f) << r.height;
    }
}

// Three rows cover the rule: 79 m fires after the briefing, 85 m does not, and 85 m fires while
// the briefing still runs. Each row checks the gun twice, first cooling down and then ready with
// Fire set, because the range gates the countdown as well as the shot.
TEST_F(TankAroundPlayerTest, TheGunFiresWithin80OrAtAnyDistanceDuringTheBriefing) {
    struct Row {
        float distance;
        bool briefingOver;
        bool fires;
    } const rows[] = {{79, true, true}, {85, true, false}, {85, false, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.distance);
        build({0, 0, r.distance});
        // The flag is static and outlives a level, so each row sets its own value after the build.
        TempGameManager::CutsceneOver = r.briefingOver;
        tank.root->getComponent<engine::Rigidbody>()->setIsKinematic(true);
        EnemyFireScript& gun = *tank.gun;
        gun.coolingdown = true;
        gun.cooldownCounter = 0.5f;
        gun.update();
        EXPECT_EQ(gun.cooldownCounter < 0.5f, r.fires) << "counts down only when it may act";
        // Ends the cooldown by hand, so that the second half tests range alone and not the
        // remaining 0.5 s.
        gun.coolingdown = false;
        gun.Fire = true;
        gun.update();
        EXPECT_EQ(shells(), r.fires ? 1 : 0);
        EXPECT_EQ(gun.coolingdown, r.fires);
    }
}

// Asks for a second shot straight after the first. The request has to survive the cooldown without
// firing, and must then be served without being made again.
TEST_F(TankAroundPlayerTest, AfterAShotTheGunCoolsDownBeforeTheNext) {
    build({0, 0, 40});
    TempGameManager::CutsceneOver = true;
    tank.root->getComponent<engine::Rigidbody>()->setIsKinematic(true);
    EnemyFireScript& gun = *tank.gun;
    // Both counters are set to 1 s, so the wait after the shot is known whatever the component's
    // defaults are.
    gun.cooldownCounter = gun.originalCounter = 1;
    gun.Fire = true;
    gun.update();
    ASSERT_EQ(shells(), 1);
    gun.Fire = true;
    for (int i = 0; i < 20; ++i)
        gun.update();  // the frame time of the last frame, well under 1 s in all
    EXPECT_EQ(shells(), 1);
    EXPECT_TRUE(gun.Fire) << "kept for when the gun is ready";
    seconds(1.1f);  // the turret's ray, pointing away, leaves Fire alone
    // At least two, not exactly two: the loop above has already used up part of the cooldown, and
    // how much depends on the frame time.
    EXPECT_GE(shells(), 2);
}

// The handlers are called directly, so the cost depends on the kind of contact and the distance,
// not on a physics step. The splash edge lies between the last two rows: 4.9 m costs 30, 5.1 m
// nothing.
TEST_F(TankAroundPlayerTest, AShellCostsFortyAsATriggerThirtyAsASolidAndThirtyNearby) {
    build({0, 0, 40});
    struct Row {
        const char* name;
        float distance;  ///< of the shell from the player
        bool onPlayer, trigger;
        float cost;
    } const rows[] = {
        {"trigger_on_the_player", 0, true, true, 40},
        {"collision_with_the_player", 0, true, false, 30},
        {"ground_within_the_splash", 4.9f, false, false, 30},
        {"ground_beyond_the_splash", 5.1f, false, false, 0},
    };
    engine::GameObject& ground = *engine.find("Floor");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Refilled per row, so that 100 minus the remaining health is the cost of this shell
        // alone.
        player().hitPoints = 100;
        engine::GameObject& shell = engine.instantiate(
            *shellTemplate, rig.player->transform().position() + engine::Vec3{r.distance, 0, 0},
            engine::Quat::identity());
        auto& script = *shell.getComponent<EnemyShellScript>();
        engine::GameObject& other = r.onPlayer ? *rig.player : ground;
        if (r.trigger) {
            script.onTriggerEnter(*other.getComponent<engine::Collider>());
        } else {
            engine::Collision c;
            // The object hit is the one field filled in, so this test covers a handler that needs
            // no contact points.
            c.gameObject = &other;
            script.onCollisionEnter(c);
        }
        // A second contact with the same object: the first row must stay at 40 and not grow with
        // another hit.
        script.onTriggerEnter(*other.getComponent<engine::Collider>());  // once only
        EXPECT_FLOAT_EQ(100 - health(), r.cost);
        EXPECT_TRUE(script.exploded());
    }
    // All four shells have exploded by now; the extra 0.2 s leaves room for whole frames after the
    // removal delay.
    seconds(EnemyShellScript::kRemoveDelay + 0.2f);
    EXPECT_EQ(shells(), 0) << "a spent shell is removed";
}

// The 20 m edge is inclusive. From z 100 waypoint A at 120 is reached at once and the index
// becomes 1; at 129.5 B is 20.5 away and the index stays; at 130 it is exactly 20 away and the
// index wraps to 0.
TEST_F(TankAroundPlayerTest, TheTankDrivesToWaypointsWithin20AndLoops) {
    build({0, 0, 100}, true);
    engine::Scene& s = *engine.activeScene();
    engine::GameObject& path = s.create("Path");
    engine::GameObject& a = s.create("A", &path);
    a.transform().setPosition({0, 0, 120});     // 20 ahead: reached at once
    engine::GameObject& b = s.create("B", &a);  // nested: still on the path, after A
    // A position in world space, so B stands at z 150 although its parent A is at 120.
    b.transform().setPosition({0, 0, 150});
    EnemyTankMovement& m = *tank.movement;
    m.pathGroup = &path;
    m.GetPath();
    ASSERT_EQ(m.path.size(), size_t(2));
    EXPECT_EQ(m.path[1].get(), &b);
    tank.root->getComponent<engine::Rigidbody>()->setIsKinematic(true);
    // build() turned the tank towards the rig; the identity rotation turns it to +Z, where the
    // waypoints lie.
    tank.root->transform().setPositionAndRotation({0, 0, 100}, engine::Quat::identity());
    m.GetSteer();
    EXPECT_EQ(m.currentPathObj, 1);
    EXPECT_FLOAT_EQ(tank.drive->accel, EnemyTankMovement::kThrottle);
    tank.root->transform().setPosition({0, 0, 129.5f});  // 20.5 from B
    m.GetSteer();
    EXPECT_EQ(m.currentPathObj, 1);
    tank.root->transform().setPosition({0, 0, 130});
    m.GetSteer();
    EXPECT_EQ(m.currentPathObj, 0) << "after the last, the first";
}

// No path group is assigned, so there is nothing to steer to. The throttle must fall to 0 instead
// of keeping its last value, and the log must say why.
TEST_F(TankAroundPlayerTest, ATankWithoutWaypointsStands) {
    // Cleared before the level loads, so that the warning found at the end comes from this tank.
    engine.log().clear();
    build({0, 0, 100}, true);
    tank.drive->accel = 0.7f;
    frames(2);
    EXPECT_EQ(tank.drive->accel, 0);
    EXPECT_TRUE(engine.log().contains("no waypoint to drive to"));
}

}  // namespace
}  // namespace game
