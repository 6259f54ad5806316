/*
 * Spawns soldiers from their template in a headless engine world and checks movement speed, IK
 * weights, weapon selection, template wiring, hit colliders and sight tracking, then the layout of
 * the patrol yard scene. The body tests go through spawn(), which loads the player's scene with
 * one soldier and then stops its AI. After that a test writes orders into the soldier's stats and
 * unit control, and drive() turns them into motion by ticking the stats before each engine frame.
 * The sight tracking test builds its own pair of soldiers and leaves their AI running, because the
 * tracking lists are what it reads.
 */
#include "content/soldiers/Soldier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "combat/Hit_Body.h"
#include "content/soldiers/PatrolYard.h"
#include "content/testing/GameTest.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"
#include "enemies/EnemySightSphere.h"
#include "enemies/IKHandler.h"
#include "enemies/UnitControl.h"
#include "enemies/weaponmanager.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavStatic.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace content::soldiers {
namespace {

using engine::GameObject;
using engine::Vec3;

/// The player at the origin and one soldier of `side` at `at`, its AI stopped so that a test
/// drives the body by hand.
class SoldierBodyTest : public testing::GameTest {
protected:
    // Filled in by the level lambda while load() runs, so it is null before spawn(). The scene
    // owns the object; this is only a pointer to it.
    GameObject* soldier = nullptr;

    void spawn(Side side, const Vec3& at) {
        // load() calls this later, after its own floor and before the HUD and player rig, so side
        // and position are captured by value.
        level = [this, side, at](engine::Scene& s) {
            // The floor that load() adds has no NavStatic, so this box is what puts walkable
            // ground on the navigation mesh. Its centre at -0.5 and height of 1 put the top at y =
            // 0, level with the soldier's feet.
            floorBox(s, "Walkable", {0, -0.5f, 0}, {120, 1, 120}).addComponent<engine::NavStatic>();
            GameObject& g = s.engine().instantiate(buildSoldierTemplate(s, side), at, {});
            soldier = &g;
        };
        load();
        // These frames run before the AI is stopped, so the soldier's components have already been
        // through their first updates when a test takes over.
        frames(2);
        soldier->getComponent<game::EnemyAI>()->setEnabled(false);
        soldier->getComponent<game::EnemyAI>()->RunUpdate = false;
    }
    game::CharacterStats& stats() { return *soldier->getComponent<game::CharacterStats>(); }
    game::UnitControl& unit() { return *soldier->getComponent<game::UnitControl>(); }
    game::AI::IKHandler& ik() { return *soldier->getComponent<game::AI::IKHandler>(); }
    engine::NavMeshAgent& agent() { return *soldier->getComponent<engine::NavMeshAgent>(); }
    /// Runs `seconds` of frames ticking the body as the soldier's AI step would.
    void drive(float seconds) {
        // The division is cut to whole frames. drive(frameTime) divides to exactly 1 and runs one
        // frame, while drive(2) runs about 60.
        for (int i = 0; i < int(seconds / frameTime); ++i) {
            // The tick comes before the frame so that the frame moves and animates the body from
            // the state just set.
            stats().Tick();
            frames(1);
        }
    }
};

struct SpeedCase {
    Side side;
    float fromPlayer;
    bool running;
    // Read only when `running` is true; the walking cases compare with walkSpeed and leave this at
    // 0.
    float expected;  ///< times runSpeed
};

class SoldierSpeed : public SoldierBodyTest, public ::testing::WithParamInterface<SpeedCase> {};

// Calls the unit's Tick() once by hand and reads the agent's speed straight after, with no frame
// in between. The destination lies 30 m further out, so the move order is still open when the
// speed is chosen.
TEST_P(SoldierSpeed, RunningFriendlyCatchesUpBeyondTenUnits) {
    const SpeedCase c = GetParam();
    spawn(c.side, {c.fromPlayer, 0, 0});
    stats().run = c.running;
    unit().moveToPosition = true;
    unit().destPosition = {c.fromPlayer + 30, 0, 0};
    unit().Tick();
    const float walk = unit().walkSpeed, run = unit().runSpeed;
    EXPECT_FLOAT_EQ(agent().speed, c.running ? run * c.expected : walk);
}

// The pair at 9.9 and 10 pins the threshold: a running friendly keeps runSpeed at 9.9 and gets
// twice that at 10. The enemy at 30 shows that distance alone does not double the speed, and the
// walking friendly at 30 shows that running is needed too.
INSTANTIATE_TEST_SUITE_P(Sides, SoldierSpeed,
                         ::testing::Values(SpeedCase{Side::Enemy, 30, true, 1},
                                           SpeedCase{Side::Enemy, 30, false, 0},
                                           SpeedCase{Side::Friendly, 9.9f, true, 1},
                                           SpeedCase{Side::Friendly, 10, true, 2},
                                           SpeedCase{Side::Friendly, 30, false, 0}));

// Follows a 10 m walk to its end and keeps the highest "Forward" value seen on the way, since a
// brief overshoot would be lost if only the last frame were read.
TEST_F(SoldierBodyTest, WalkingForwardStaysAtHalfAndTheSoldierArrives) {
    spawn(Side::Enemy, {0, 0, 20});
    stats().run = false;
    unit().moveToPosition = true;
    unit().destPosition = {0, 0, 30};
    engine::Animator& a = *soldier->getComponent<engine::Animator>();
    float most = 0;
    // At most 420 frames, 14 seconds, so an order that never ends fails the checks below instead
    // of hanging the test.
    for (int i = 0; i < 30 * 14 && unit().moveToPosition; ++i) {
        drive(frameTime);
        most = std::max(most, a.getFloat("Forward"));
    }
    // Without this lower bound an animator that never left 0 would satisfy the upper one.
    EXPECT_GT(most, 0.3f);
    EXPECT_LE(most, 0.5f + 1e-4f);
    EXPECT_FALSE(unit().moveToPosition) << "the move order ends within stopDistance";
    EXPECT_LT(Vec3::distance(soldier->transform().position(), {0, 0, 30}),
              unit().stopDistance + 0.2f);
}

// NotRun is expected to be true while the soldier aims standing and false once it crouches in
// cover, so read the flag by these values. Both crouch and hasCover are set for the second half;
// lookWeight must then be exactly 0, while bodyWeight only has to be on its way down.
TEST_F(SoldierBodyTest, CrouchingInCoverTurnsTheIKPassOff) {
    spawn(Side::Enemy, {0, 0, 20});
    stats().aim = true;
    drive(1);
    EXPECT_TRUE(ik().NotRun);
    stats().crouch = stats().hasCover = true;
    drive(1);
    EXPECT_FALSE(ik().NotRun);
    EXPECT_EQ(ik().lookWeight, 0);
    EXPECT_LT(ik().bodyWeight, 0.3f) << "the look weights fade out";
}

TEST_F(SoldierBodyTest, AimingStandingSoldierRaisesItsLookAndHands) {
    spawn(Side::Enemy, {0, 0, 20});
    stats().lookPosition = {0, 1.5f, 0};  // behind it: outside the aiming cone
    stats().aim = true;
    drive(2);
    EXPECT_LT(ik().lookWeight, 0.1f);
    // This point is 20 m ahead and 2 m to the side, about 6 degrees off the +z direction the
    // soldier was spawned facing, so the weights must climb.
    stats().lookPosition = {2, 1.5f, 40};
    drive(2);
    EXPECT_GT(ik().lookWeight, 0.9f);
    EXPECT_GT(ik().rightHandIkWeight, 0.9f);
    EXPECT_GT(ik().leftHandIKweight, 0.9f);
    stats().reloading = true;
    drive(1);
    EXPECT_LT(ik().leftHandIKweight, 0.1f) << "reloading frees the left hand";
}

/// A weapon manager with three plain weapons, started with `index`.
struct ManagerCase {
    int index;
    int shown;  ///< entry of Weapons shown; -1: none
};

class WeaponManagerIndex : public SoldierBodyTest,
                           public ::testing::WithParamInterface<ManagerCase> {};

// Init() reads the starting index and then leaves weaponIndex at 0 whichever entry it showed.
// Starting with 2 activates entry 2 and still reports 0, so the shown weapon has to be taken from
// ReturnCurrentWeapon().
TEST_P(WeaponManagerIndex, ShowsTheEntryAndReportsIndexZero) {
    spawn(Side::Enemy, {0, 0, 20});
    auto& wm = *soldier->getComponentInChildren<game::AI::weaponmanager>();
    engine::Scene& s = *soldier->scene();
    // Keeps the template's own first weapon as entry 0; the loop adds two more, making three.
    wm.Weapons.resize(1);
    for (const char* name : {"Second", "Third"}) {
        game::AI::WeaponReferences w;
        w.weaponId = name;
        w.weaponModel = &s.create(name, wm.weaponHolder.get());
        wm.Weapons.push_back(w);
    }
    // Must be set before Init(), which picks the entry to show from it.
    wm.weaponIndex = GetParam().index;
    wm.Init();
    EXPECT_EQ(wm.weaponIndex, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(wm.Weapons[size_t(i)].weaponModel->activeSelf(), i == GetParam().shown) << i;
    EXPECT_EQ(wm.ReturnCurrentWeapon() != nullptr, GetParam().shown >= 0);
}

// Index 3 is one past the last of the three entries: no model is active and the current weapon is
// null.
INSTANTIATE_TEST_SUITE_P(Indices, WeaponManagerIndex,
                         ::testing::Values(ManagerCase{0, 0}, ManagerCase{2, 2},
                                           ManagerCase{3, -1}));

TEST_F(SoldierBodyTest, TemplateCarriesTheSoldierContract) {
    spawn(Side::Enemy, {0, 0, 20});
    EXPECT_EQ(soldier->layer(), 15);
    const auto& ai = *soldier->getComponent<game::EnemyAI>();
    ASSERT_TRUE(ai.sightSphere);
    GameObject& sight = ai.sightSphere->gameObject();
    EXPECT_EQ(sight.layer(), 2);
    auto* sphere = sight.getComponent<engine::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->isTrigger());
    EXPECT_FLOAT_EQ(sphere->radius(), kSightRadius);
    EXPECT_TRUE(sight.getComponent<engine::Rigidbody>()->isKinematic());

    const auto& parts = stats().GameObjectsWhichScriptsYouWantToDeactive;
    // One head and nine other parts; the loop below checks each of them and counts the heads.
    ASSERT_EQ(parts.size(), 10u);
    int heads = 0;
    for (const auto& p : parts) {
        ASSERT_TRUE(p);
        EXPECT_EQ(p->tag(), "Flesh");
        auto* hit = p->getComponent<game::Hit_Body>();
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->RootObject.get(), soldier);
        // Adds five flags as 0 or 1. A sum of 1 means exactly one region is marked, and the head
        // is the part that marks none.
        const int flags =
            hit->Chest + hit->UpperLeg + hit->LowerLeg + hit->UpperArm + hit->LowerArm;
        if (p->name() == "Head") {
            ++heads;
            EXPECT_EQ(flags, 0);
            EXPECT_NE(p->getComponent<engine::CapsuleCollider>(), nullptr);
            EXPECT_EQ(ai.Head.get(), p.get());
        } else {
            EXPECT_EQ(flags, 1) << p->name();
        }
    }
    EXPECT_EQ(heads, 1);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(ai.AfterDeadCollider.empty());
    for (const auto& c : ai.AfterDeadCollider)
        EXPECT_FALSE(c->activeSelf());
    ASSERT_TRUE(ai.HUD);
    auto& wm = *soldier->getComponentInChildren<game::AI::weaponmanager>();
    ASSERT_TRUE(wm.ReturnCurrentWeapon());
    EXPECT_TRUE(wm.ReturnCurrentWeapon()->weaponModel->activeInHierarchy());
    EXPECT_EQ(ik().weaponHolder.get(), wm.gameObject().child(0));
    EXPECT_EQ(soldier->getComponentsInChildren<engine::Animator>(true).size(), 1u)
        << "the body model's animator gave its avatar to the root's";
}

// Fires at four parts from four horizontal sides. The first collider met must carry a Hit_Body,
// but it need not be the part aimed at, since an arm may stand in front of the chest.
TEST_F(SoldierBodyTest, ShotsFromEverySideMeetABodyPartBeforeTheRootCapsule) {
    const Vec3 feet{0, 0, 20};
    spawn(Side::Enemy, feet);
    const auto* physics = engine.system<engine::PhysicsWorld>();
    const uint32_t noSight = ~(1u << 2);  // the sight spheres are no target
    const Vec3 sides[] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}};
    for (const char* part : {"ChestHit", "LeftUpperLegHit", "RightLowerLegHit", "Head"}) {
        GameObject* g = engine.find(std::string(part));
        ASSERT_TRUE(g) << part;
        for (const Vec3& side : sides) {
            SCOPED_TRACE(std::string(part) + " from " + std::to_string(side.x) + "," +
                         std::to_string(side.z));
            const Vec3 at = g->transform().position();
            // Starts 3 m out and points back at the part. With a length of 5 it reaches 2 m beyond
            // the centre, so a miss is not a matter of range.
            const auto hit = physics->raycast(at + side * 3, side * -1, 5, noSight);
            ASSERT_TRUE(hit && hit->gameObject);
            EXPECT_TRUE(hit->gameObject->getComponent<game::Hit_Body>()) << hit->gameObject->name();
        }
    }
    // Sight rays aim 1 m above the feet: they meet the soldier there.
    const Vec3 root = soldier->transform().position();
    const auto sight = physics->raycast(root + Vec3{0, 1, -5}, {0, 0, 1}, 10, noSight);
    ASSERT_TRUE(sight && sight->gameObject);
    EXPECT_TRUE(sight->gameObject->getComponentInParent<game::CharacterStats>(true));
}

// The two soldiers stand 8 m apart, and each sight sphere must list the other's CharacterStats,
// which sits on the root object.
TEST_F(SoldierBodyTest, SightSpheresTrackTheOtherSideThroughRootsNotBodyParts) {
    GameObject *friendly = nullptr, *enemy = nullptr;
    level = [&](engine::Scene& s) {
        floorBox(s, "Walkable", {0, -0.5f, 0}, {120, 1, 120}).addComponent<engine::NavStatic>();
        friendly = &s.engine().instantiate(buildSoldierTemplate(s, Side::Friendly), {0, 0, 20}, {});
        enemy = &s.engine().instantiate(buildSoldierTemplate(s, Side::Enemy), {0, 0, 28}, {});
    };
    load();
    frames(3);
    auto tracks = [](GameObject& watcher, GameObject& other) {
        const auto& list = watcher.getComponent<game::EnemyAI>()->sightSphere->trackingTargets;
        const auto* stats = other.getComponent<game::CharacterStats>();
        return std::any_of(list.begin(), list.end(),
                           [&](const auto& t) { return t.get() == stats; });
    };
    EXPECT_TRUE(tracks(*friendly, *enemy));
    EXPECT_TRUE(tracks(*enemy, *friendly));
    EXPECT_EQ(engine.find("ChestHit")->layer(), kBodyPartLayer);
    // With this layer pair ignored the spheres cannot meet body parts, which leaves the root to be
    // noticed.
    EXPECT_TRUE(engine.system<engine::PhysicsWorld>()->getIgnoreLayerCollision(
        game::soldier::kSightLayer, kBodyPartLayer));
}

using PatrolYardTest = testing::GameTest;

// Loads the yard's own registered scene instead of calling load(), so the fixture's rig stays
// unbuilt and distances are taken from the origin.
TEST_F(PatrolYardTest, IsLaidOutAroundThePlayer) {
    registerPatrolYard(engine.scenes());
    ASSERT_TRUE(engine.loadSceneNow(kPatrolYard));
    frames(1);
    // A missing object is recorded as a failure and read as the origin, so the remaining checks
    // still run.
    auto at = [this](const char* name) -> Vec3 {
        GameObject* g = engine.find(name);
        EXPECT_NE(g, nullptr) << name;
        return g ? g->transform().position() : Vec3{};
    };
    EXPECT_NEAR(Vec3::distance(at("Sentry"), {0, 0, 8}), 0, 0.5f);
    EXPECT_NEAR(Vec3::distance(at("Guard A"), {}), 16, 0.5f);
    EXPECT_NEAR(Vec3::distance(at("Guard B"), {}), 16, 0.5f);
    // Two guards 16 m out and 6 m apart stand about 22 degrees from each other as seen from the
    // origin.
    EXPECT_NEAR(Vec3::distance(at("Guard A"), at("Guard B")), 6, 0.5f);
    EXPECT_NEAR(at("Low Wall").x, -10, 0.01f);
    for (const char* far :
         {"Route Soldier", "Loop Soldier", "Post Soldier", "Near Sleeper", "Far Sleeper"})
        EXPECT_GT(Vec3::distance(at(far), {}), 25) << far;
    EXPECT_NEAR(Vec3::distance(at("Near Sleeper"), {}), 50, 0.5f);
    EXPECT_NEAR(Vec3::distance(at("Far Sleeper"), {}), 70, 0.5f);
}

}  // namespace
}  // namespace content::soldiers
