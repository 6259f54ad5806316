/*
 * Builds small scenes with NPCs, waypoint routes and spawners, and checks whom the NPCs target,
 * what they perceive, where they walk and how they obey. Each test assigns yard, a callback that
 * creates its scene, and then calls start; npcs and the captured pointers are usable only after
 * that. Perception and most target choices are tested by calling the AI directly with prepared
 * state, while hunting, walking and spawning are tested by letting time run with seconds or
 * frames. The parameterised suites take one table row per case.
 */
#include "enemies/AIR.h"

#include <gtest/gtest.h>

#include "combat/FPSRigidBodyWalker.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "enemies/NpcTestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game::testing {
namespace {

using engine::Vec3;

// ---------------------------------------------------------------------------------------------
// Target search

struct SneakCase {
    const char* name;
    bool crouched, prone;
    float distance;  ///< m from the player
    bool picked;
};

class SneakRange : public NpcTest, public ::testing::WithParamInterface<SneakCase> {};

TEST_P(SneakRange, PicksThePlayerWithinTheStanceRange) {
    const SneakCase& c = GetParam();
    yard = [this](engine::Scene& s) { npcs.push_back(npc(s, "Red", {0, 0, 40}, 2)); };
    start();
    walker().crouched = c.crouched;
    walker().prone = c.prone;
    AIR& ai = *npcs[0].ai;
    // The distance under test comes from the point handed to the search, c.distance along x from
    // the player, and not from where the NPC stands at z 40. That lets one scene serve every row.
    registry().FindClosestTarget(*npcs[0].root, ai, position() + Vec3{c.distance, 0, 0}, 30, 2);
    EXPECT_EQ(ai.target.get() == rig.player, c.picked);
}

// attackRange 30, sneakRangeMod 0.4: crouched within 12, prone within 9.
INSTANTIATE_TEST_SUITE_P(Table, SneakRange,
                         ::testing::Values(SneakCase{"Standing29", false, false, 29, true},
                                           SneakCase{"Crouched13", true, false, 13, false},
                                           SneakCase{"Crouched11", true, false, 11, true},
                                           SneakCase{"Prone9_5", false, true, 9.5f, false},
                                           SneakCase{"Prone8_5", false, true, 8.5f, true}),
                         [](const auto& i) { return std::string(i.param.name); });

struct PickCase {
    const char* name;
    int seeker, others;  ///< factions
    // The codes cannot clash with an index: 0 is the seeker, which is no answer for itself, and
    // the scene has no NPC 4.
    int expected;        ///< 0 none, 4 the player, else the index of the NPC picked
};

class ClosestTarget : public NpcTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(ClosestTarget, TakesTheNearestHostileOrThePlayerNearer) {
    const PickCase& c = GetParam();
    yard = [this, c](engine::Scene& s) {
        npcs.push_back(npc(s, "Seeker", {0, 0, 0.1f}, c.seeker));
        npcs.push_back(npc(s, "At8", {0, 0, 8}, c.others));
        // At5 is created after At8, so a search that kept the first hostile it met would fail the
        // Faction1 row.
        npcs.push_back(npc(s, "At5", {0, 0, 5}, c.others));
    };
    // Puts the player 4 m out, nearer than either NPC. A seeker hostile to both must take him,
    // while faction 1 has to pass over him and take the NPC at 5 m.
    feet = {4, 0, 0};
    start();
    AIR& ai = *npcs[0].ai;
    registry().FindClosestTarget(*npcs[0].root, ai, {0, 1, 0}, 30, c.seeker);
    engine::GameObject* expected = c.expected == 4   ? rig.player
                                   : c.expected == 0 ? nullptr
                                                     : npcs[size_t(c.expected)].root;
    EXPECT_EQ(ai.target.get(), expected);
    // A picked NPC must also be recorded by its AIR component, not just by its object, so both
    // references have to name the same NPC.
    if (c.expected == 2) {
        EXPECT_EQ(ai.TargetAIComponent.get(), npcs[2].ai);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ClosestTarget,
                         ::testing::Values(PickCase{"Faction2TakesThePlayerAt4", 2, 3, 4},
                                           PickCase{"Faction3TakesThePlayerAt4", 3, 1, 4},
                                           PickCase{"Faction1TakesTheNpcAt5", 1, 2, 2},
                                           PickCase{"SameFactionIsNoTarget", 1, 1, 0},
                                           PickCase{"Faction4HasNoHostiles", 4, 2, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------------------------
// Perception

struct BehindCase {
    const char* name;
    float yaw;  ///< degrees the guard faces; the player stands towards -z of it
    bool sprinting, shot;
    bool visible, heard, behind;
};

class Behind : public NpcTest, public ::testing::WithParamInterface<BehindCase> {};

TEST_P(Behind, APlayerBehindIsUnseenUnlessHeSprintsOrShoots) {
    const BehindCase& c = GetParam();
    yard = [this, c](engine::Scene& s) {
        npcs.push_back(npc(s, "Guard", {0, 0, 8}, 2));
        npcs[0].root->transform().setRotation(engine::Quat::euler(0, c.yaw, 0));
    };
    start();
    AIR& ai = *npcs[0].ai;
    // CanSeeTarget is called directly below, so the spawn time, target and eye height it is to
    // work from are set by hand rather than left to an earlier search.
    ai.spawnTime = -10;
    ai.target = rig.player;
    ai.targetEyeHeight = ai.playerCapsuleHeight() * AIR::kEyeShare;
    walker().sprintActive = c.sprinting;
    WeaponBehavior* w = walker()
                            .getComponent<FPSPlayer>()
                            ->PlayerWeaponsComponent->CurrentWeaponBehaviorComponent.get();
    ASSERT_NE(w, nullptr);
    // A shot one second old has to count as recent enough to hear; -100 puts the last shot more
    // than a hundred seconds back, so it must not.
    w->shootStartTime = c.shot ? engine.time().time() - 1 : -100;
    ai.CanSeeTarget();
    EXPECT_EQ(ai.targetVisible, c.visible);
    EXPECT_EQ(ai.heardPlayer, c.heard);
    // The table expects this flag only when the player is neither seen nor heard: sprinting turns
    // the same position into seen, a shot turns it into heard.
    EXPECT_EQ(ai.playerIsBehind, c.behind);
}

// Facing +z at yaw 0 the player (towards -z) is straight behind; yaw 60 makes the dot -0.5.
INSTANTIATE_TEST_SUITE_P(
    Table, Behind,
    ::testing::Values(BehindCase{"Facing", 180, false, false, true, false, false},
                      BehindCase{"BehindAtDotMinusHalf", 60, false, false, false, false, true},
                      BehindCase{"BehindSprinting", 60, true, false, true, false, false},
                      BehindCase{"BehindShotHeard", 60, false, true, false, true, false}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(NpcTest, AFriendlyNpcNeverTargetsThePlayerUnlessHeAttackedIt) {
    yard = [this](engine::Scene& s) { npcs.push_back(npc(s, "Blue", {0, 0, 3}, 1)); };
    start();
    AIR& ai = *npcs[0].ai;
    // The player is well inside the 30 m range here, so only the faction can keep the target
    // empty.
    registry().FindClosestTarget(*npcs[0].root, ai, ai.transform().position(), 30, 1);
    EXPECT_FALSE(ai.target);
    npcs[0].damage->ApplyDamage(50, {0, 0, 1}, position(), &rig.player->transform(), true, false,
                                nullptr, 0);
    EXPECT_FALSE(ai.target) << "full health: no reaction yet";
    // This second hit is weaker than the first, 10 against 50, and yet it is the one that
    // provokes. The size of the damage is therefore not what decides.
    npcs[0].damage->ApplyDamage(10, {0, 0, 1}, position(), &rig.player->transform(), true, false,
                                nullptr, 0);
    EXPECT_EQ(ai.target.get(), rig.player);
    EXPECT_TRUE(ai.playerAttacked);
}

TEST_F(NpcTest, AnNpcOffTheMeshLogsOnceAndStays) {
    yard = [this](engine::Scene& s) { npcs.push_back(npc(s, "Stray", {0, 5, 70}, 2)); };
    start();
    seconds(1);
    size_t n = 0;
    for (const auto& l : engine.log().last(engine::Log::kRingLines))
        if (l.text.find("NPC can't find Navmesh") != std::string::npos) ++n;
    // Exactly one line after a second of frames: none would mean the failure went unreported, more
    // would mean it is logged again while the NPC stays off the mesh.
    EXPECT_EQ(n, 1u);
    EXPECT_NEAR(npcs[0].at().y, 5, 0.01f);
}

TEST_F(NpcTest, AHunterTakesTheOtherSideAndRunsAtThePlayer) {
    yard = [this](engine::Scene& s) {
        npcs.push_back(npc(s, "Hunter", {0, 0, 40}, 1));
        npcs[0].ai->huntPlayer = true;
        // A gun without damage lets the hunter shoot on his way without hurting the player during
        // the three seconds.
        npcs[0].gun->damage = 0;
    };
    start();
    seconds(3);
    AIR& ai = *npcs[0].ai;
    // He was created with faction 1, so the change to 2 comes from huntPlayer alone.
    EXPECT_EQ(ai.factionNum, 2);
    EXPECT_EQ(ai.target.get(), rig.player);
    EXPECT_LT((npcs[0].at() - position()).length(), 30);
}

// ---------------------------------------------------------------------------------------------
// Patrol

TEST_F(NpcTest, APatrolPingPongsAlongItsGroup) {
    WaypointGroup* group = nullptr;
    yard = [&](engine::Scene& s) {
        engine::GameObject& g = s.create("Route");
        for (int i = 0; i < 3; ++i)
            s.create("P" + std::to_string(i + 1), &g)
                .transform()
                .setPosition({float(i) * 4, 0, 10});
        // Nothing here fills wayPoints, though the test reads it after start; the group gathers
        // the child objects itself.
        group = &g.addComponent<WaypointGroup>();
        npcs.push_back(npc(s, "Walker", {0, 0, 10}, 1));
        npcs[0].ai->waypointGroup = group;
    };
    start();
    AIR& ai = *npcs[0].ai;
    std::vector<std::string> visited;
    engine::GameObject* wp = group->wayPoints[0].get();
    // Names are recorded before each step, so six rounds show five moves. P2 leads to P3 the first
    // time and to P1 the second with the same arguments, so the direction of travel has to be
    // remembered between calls.
    for (int i = 0; i < 6; ++i) {
        visited.push_back(wp->name());
        // PickNextWaypoint wants the waypoint's index as well as the object, so the index is
        // looked up afresh each round.
        int number = 0;
        for (size_t k = 0; k < group->wayPoints.size(); ++k)
            if (group->wayPoints[k].get() == wp) number = int(k);
        wp = ai.PickNextWaypoint(wp, number);
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"P1", "P2", "P3", "P2", "P1", "P2"}));
}

TEST_F(NpcTest, APatrolOnceStopsAtItsLastWaypoint) {
    WaypointGroup* group = nullptr;
    yard = [&](engine::Scene& s) {
        engine::GameObject& g = s.create("Route");
        for (int i = 0; i < 3; ++i)
            s.create("P" + std::to_string(i + 1), &g)
                .transform()
                .setPosition({float(i) * 5, 0, 10});
        group = &g.addComponent<WaypointGroup>();
        npcs.push_back(npc(s, "Walker", {0, 0, 10}, 1));
        npcs[0].ai->waypointGroup = group;
        npcs[0].ai->patrolOnce = true;
        npcs[0].ai->walkSpeed = 3;
    };
    start();
    // The route is 10 m long and the speed 3, so walking it takes a little over three seconds; the
    // rest of the fifteen shows that he does not turn back.
    seconds(15);
    const Vec3 last = group->wayPoints[2]->transform().position();
    EXPECT_LT((npcs[0].at() - last).length(), npcs[0].ai->pickNextDestDist + 0.5f);
    // The last waypoint becomes his start position exactly, while the check above allows for a
    // waypoint counting as reached from pickNextDestDist away.
    EXPECT_EQ(npcs[0].ai->startPosition, last);
}

// ---------------------------------------------------------------------------------------------
// Commands

TEST_F(NpcTest, ThirtyFourQuickCommandsPlayTheJokeAndAPauseResetsThem) {
    auto joke = clip("joke");
    yard = [&](engine::Scene& s) {
        npcs.push_back(npc(s, "Buddy", {0, 0, 3}, 1));
        npcs[0].ai->followOnUse = true;
        npcs[0].ai->jokeFx = joke;
    };
    start();
    AIR& ai = *npcs[0].ai;
    seconds(1);
    ai.CommandNPC();
    EXPECT_TRUE(ai.followPlayer);
    // Had any of these thirty toggled, the follow state would have flipped with it. They also fill
    // the joke count to prove the reset further down.
    for (int i = 0; i < 30; ++i) {
        frames(3);
        ai.CommandNPC();
    }
    EXPECT_TRUE(ai.followPlayer) << "quick commands do not toggle";
    seconds(0.6f);
    ai.CommandNPC();  // slow: it toggles and the count starts again
    EXPECT_FALSE(ai.followPlayer);
    // Without the reset, the thirty commands from before would bring the joke on the fourth of
    // these. It has to stay silent through all 33 and play on the next one, the 34th.
    for (int i = 0; i < 33; ++i) {
        frames(3);
        ai.CommandNPC();
    }
    EXPECT_NE(ai.vocalFx->clip, joke);
    frames(3);
    ai.CommandNPC();
    EXPECT_EQ(ai.vocalFx->clip, joke);
    // The count starts over once the joke has played.
    EXPECT_EQ(ai.jokeCount, 0);
}

TEST_F(NpcTest, AGroupMoveSendsEveryFollowerAndOneSpeaks) {
    yard = [this](engine::Scene& s) {
        for (int i = 0; i < 4; ++i) {
            npcs.push_back(npc(s, "Friend" + std::to_string(i), {float(i) * 2, 0, 4}, 1));
            // All four get both clips, so an NPC that stays silent does so by choice and not for
            // lack of a sound.
            npcs.back().ai->moveToFx1 = clip("move1");
            npcs.back().ai->moveToFx2 = clip("move2");
            // Friends 0 to 2 follow and 3 does not. Friend 2 is made a leader as well, which
            // leaves just 0 and 1 to be sent.
            npcs.back().ai->followPlayer = i < 3;
        }
        npcs[2].ai->leadPlayer = true;
    };
    start();
    const Vec3 goal{10, 0, 20};
    registry().MoveFolowingNpcs(goal);
    int spoke = 0;
    for (const Npc& n : npcs)
        if (n.ai->vocalFx->clip) ++spoke;
    EXPECT_EQ(spoke, 1);
    for (int i : {0, 1}) {
        EXPECT_TRUE(npcs[size_t(i)].ai->orderedMove);
        // An ordered move ends the following, and the goal replaces the start position.
        EXPECT_FALSE(npcs[size_t(i)].ai->followPlayer);
        EXPECT_EQ(npcs[size_t(i)].ai->startPosition, goal);
    }
    EXPECT_TRUE(npcs[2].ai->followPlayer) << "a leader ignores group moves";
    EXPECT_FALSE(npcs[3].ai->orderedMove) << "not following";
}

// ---------------------------------------------------------------------------------------------
// Spawner

TEST_F(NpcTest, ASpawnerKeepsItsCapAndItsDelay) {
    NPCSpawner* spawner = nullptr;
    yard = [&](engine::Scene& s) {
        Npc t = npc(s, "SpawnedNpc", {}, 1, false, true);
        t.ai->spawned = true;
        engine::GameObject& g = s.create("Spawner");
        g.transform().setPosition({0, 0, 10});
        spawner = &g.addComponent<NPCSpawner>();
        spawner->NPCPrefab = t.root;
        spawner->maxActiveNpcs = 3;
        // Two limits work together: at most three alive at a time and five spawned in total, the
        // second one applying because unlimitedSpawning is off.
        spawner->NpcsToSpawn = 5;
        spawner->spawnDelay = 2;
        spawner->unlimitedSpawning = false;
    };
    start();
    EXPECT_EQ(spawner->alive(), 1);
    seconds(10);
    EXPECT_EQ(spawner->alive(), 3);
    EXPECT_EQ(spawner->spawnedNpcAmt, 3);
    // Npcs[0] is hit three times in this test and the count must drop each time, so a dead NPC
    // cannot keep the first place in the list.
    spawner->Npcs[0]->CharacterDamageComponent->ApplyDamage(500, {}, {}, nullptr, false, false,
                                                            nullptr, 0);
    EXPECT_EQ(spawner->alive(), 2);
    frames(2);
    EXPECT_EQ(spawner->alive(), 3) << "the last spawn was long ago";
    // Holds the time of the fourth spawn, against which the delay of the fifth is measured.
    const float spawned = spawner->spawnTime;
    spawner->Npcs[0]->CharacterDamageComponent->ApplyDamage(500, {}, {}, nullptr, false, false,
                                                            nullptr, 0);
    // Waits up to three seconds, a second more than the delay, and the next check makes sure the
    // replacement did not come early.
    EXPECT_TRUE(until([&] { return spawner->alive() == 3; }, 3));
    EXPECT_GE(engine.time().time() - spawned, 2);
    spawner->Npcs[0]->CharacterDamageComponent->ApplyDamage(500, {}, {}, nullptr, false, false,
                                                            nullptr, 0);
    // Five seconds is more than two delays, so a sixth NPC would have appeared by now if the total
    // did not forbid it.
    seconds(5);
    EXPECT_EQ(spawner->spawnedNpcAmt, 5);
    EXPECT_EQ(spawner->alive(), 2) << "five spawned, never more";
}

}  // namespace
}  // namespace game::testing
