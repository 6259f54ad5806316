// The time bomb: its countdown on the HUD, the blast in the first frame at or below 0 (once),
// its two spheres on the player, soldiers, models and ragdolls, the count of each soldier
// once, and the waypoint chain advanced once.
#include "missions/Bomb.h"

#include <gtest/gtest.h>

#include <cmath>

#include "combat/RagdollEnable.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "missions/DevicesTestWorld.h"
#include "missions/EnemyCount.h"
#include "missions/ModelDestroy.h"
#include "missions/PointCollision.h"
#include "missions/PointsCollection.h"

namespace game {
namespace {

// Each case calls build() and then lets time pass. bomb and holder point into the scene made by
// the latest build(), so a case that builds again must not keep the old pointers.
class BombTest : public testing::DevicesTest {
protected:
    Bomb* bomb = nullptr;
    engine::GameObject* holder = nullptr;

    /// A bomb at `p` under a holder, switched on once the scene runs; `time` its seconds.
    void build(engine::Vec3 p, float time, Builder more = {}) {
        feet = {0, 0, -60};  // the player out of reach unless a case moves the bomb
        // The position, the time and the extra builder are captured by value. The bomb and its
        // holder reach the case through the two members.
        loadWith([&, p, time, more](engine::Scene& s) {
            holder = &at(s, "TimeBomb", p);
            engine::GameObject& b = at(s, "Bomb", p, holder);
            bomb = &b.addComponent<Bomb>();
            bomb->timeRemaining = time;
            // Off until the scene is loaded, so that the countdown begins at the switch-on in the
            // last line of build() and not somewhere during loading.
            holder->setActive(false);
            // Runs last, when bomb is already set, so an extra builder can change the bomb itself,
            // as the chain case does with TickObj.
            if (more) more(s);
        });
        holder->setActive(true);
    }
    std::string shown() {
        return hudController().BombRemainingTime->getComponent<engine::Text>()->text;
    }
    // Asks the text's parent, the panel that is switched on and off. The text object's own active
    // flag would say nothing about it.
    bool timerShown() { return hudController().BombRemainingTime->parent()->activeSelf(); }
};

TEST_F(BombTest, TheTimerCountsDownFrom60AndTheBombBlastsOnceAtZero) {
    build({0, 0, 0}, 60);
    frames(1);
    EXPECT_TRUE(timerShown());
    EXPECT_EQ(shown(), "60");
    seconds(0.5f);  // each check half-way between two steps
    // The text reads 59 at about 1.5 s and 1 at about 59.5 s. The extra second after the loop then
    // crosses the blast at 60 s.
    for (int left = 59; left >= 1; --left) {
        seconds(1);
        ASSERT_EQ(shown(), std::to_string(left)) << "one step a second";
    }
    EXPECT_FALSE(bomb->blasted());
    seconds(1);
    EXPECT_TRUE(bomb->blasted()) << "60 s after it appeared";
    EXPECT_FALSE(timerShown());
    EXPECT_FALSE(holder->activeSelf());
    // The countdown stopped with the blast.
    const float after = bomb->timeRemaining;
    // The blast switched the holder off, which could hide a countdown that still runs. With the
    // holder on again, three seconds of leftover steps would lower the value by 3.
    holder->setActive(true);
    seconds(3);
    EXPECT_EQ(bomb->timeRemaining, after);
}

TEST_F(BombTest, ATimeThatNeverHitsZeroExactlyStillBlastsAndANaNTimeIsSixty) {
    struct Case {
        float time;
        float blastsAfter;  ///< s
    };
    // 59.5 falls in steps of 1 to 0.5 after 59 steps and to -0.5 after the 60th, so a test for
    // exactly 0 would miss it. -3 is below 0 from the beginning. NaN compares false with every
    // number and would never count as run out, hence the default of 60.
    for (const Case c : {Case{59.5f, 60}, Case{-3, 0}, Case{NAN, 60}}) {
        SCOPED_TRACE(c.time);
        build({0, 0, 0}, c.time);
        // A bomb due at once has no earlier moment to check. The others are checked half a second
        // before the blast and, after the next step, half a second past it.
        if (c.blastsAfter > 0) {
            seconds(c.blastsAfter - 0.5f);
            EXPECT_FALSE(bomb->blasted());
        }
        seconds(1);
        EXPECT_TRUE(bomb->blasted());
    }
}

// --- The two spheres ----------------------------------------------------------------------

enum class Kind { Player, Soldier, Model, Ragdoll };
// One object of one kind at one distance. The kind selects both how the object is built and which
// sign of a hit is read.
struct ReachCase {
    const char* name;
    Kind kind;
    float distance;  ///< units from the bomb
    bool hit;
};

class BombReachTest : public BombTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(BombReachTest, EachKindIsHitOnlyWithinItsSphere) {
    const ReachCase& c = GetParam();
    CharacterStats* stats = nullptr;
    engine::GameObject* model = nullptr;
    engine::Animator* ragdoll = nullptr;
    const engine::Vec3 where{c.distance, 1, 0};
    // At the same height as the target, so that the distance lies along x alone and equals the
    // number in the case.
    engine::Vec3 bombAt{0, 1, 0};
    if (c.kind == Kind::Player) {
        // The bomb beside the player's body, at its height.
        build({0, 0, 0}, 0);
        bombAt = position() - engine::Vec3{c.distance, 0, 0};
        // No frame has run since build() switched the holder on, so the bomb can still be moved
        // before its first update. Moving the holder carries the bomb, its child, along. With a
        // time of 0 the blast comes in the frames below.
        holder->transform().setPosition(bombAt);
    } else {
        build(bombAt, 0, [&](engine::Scene& s) {
            switch (c.kind) {
                case Kind::Soldier:
                    stats = &soldier(s, where);
                    break;
                case Kind::Model:
                    model = &at(s, "Crate", where);
                    // A tiny collider keeps the object's surface within 0.05 units of its stated
                    // distance, so 4.9 stays clearly inside the sphere of 5.
                    model->addComponent<engine::SphereCollider>().setRadius(0.05f);
                    model->addComponent<ModelDestroy>();
                    break;
                default: {
                    engine::GameObject& body = at(s, "Body", where);
                    body.addComponent<engine::SphereCollider>().setRadius(0.05f);
                    ragdoll = &body.addComponent<engine::Animator>();
                    body.addComponent<RagdollEnable>();
                }
            }
        });
    }
    const float before = player().hitPoints;
    frames(2);
    ASSERT_TRUE(bomb->blasted());
    // A hit leaves a different trace on each kind: lost hit points, a health of exactly -1, a
    // model switched off, or an animator disabled. Comparing with c.hit makes each line check the
    // misses as well.
    switch (c.kind) {
        case Kind::Player:
            EXPECT_EQ(player().hitPoints < before, c.hit);
            break;
        case Kind::Soldier:
            EXPECT_EQ(stats->health == -1, c.hit);
            EXPECT_EQ(stats->killed(), c.hit);
            break;
        case Kind::Model:
            EXPECT_EQ(!model->activeSelf(), c.hit);
            break;
        case Kind::Ragdoll:
            EXPECT_EQ(!ragdoll->enabled(), c.hit);
            break;
    }
}

// 4.9 lies in both spheres, 19.9 only in the one of 20, and 25 in neither. At 19.9 only the
// soldier may be hit, which tells the two reaches apart.
INSTANTIATE_TEST_SUITE_P(Cases, BombReachTest,
                         ::testing::Values(ReachCase{"player_4_9", Kind::Player, 4.9f, true},
                                           ReachCase{"player_19_9", Kind::Player, 19.9f, false},
                                           ReachCase{"player_25", Kind::Player, 25, false},
                                           ReachCase{"soldier_4_9", Kind::Soldier, 4.9f, true},
                                           ReachCase{"soldier_19_9", Kind::Soldier, 19.9f, true},
                                           ReachCase{"soldier_25", Kind::Soldier, 25, false},
                                           ReachCase{"model_4_9", Kind::Model, 4.9f, true},
                                           ReachCase{"model_19_9", Kind::Model, 19.9f, false},
                                           ReachCase{"model_25", Kind::Model, 25, false},
                                           ReachCase{"ragdoll_4_9", Kind::Ragdoll, 4.9f, true},
                                           ReachCase{"ragdoll_19_9", Kind::Ragdoll, 19.9f, false},
                                           ReachCase{"ragdoll_25", Kind::Ragdoll, 25, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The count and the chain --------------------------------------------------------------

TEST_F(BombTest, ASoldierCaughtByTwoBombsOrTwoCollidersCountsOnceAndTheDeadNotAtAll) {
    EnemyCount* counter = nullptr;
    Bomb* second = nullptr;
    CharacterStats* dead = nullptr;
    build({-5, 0, 0}, 1, [&](engine::Scene& s) {
        CharacterStats& both = soldier(s, {0, 0, 0});
        // A second collider on the same object, so that a sphere query can report this soldier
        // twice for a single bomb. The bombs stand at x -5 and 5, which puts the soldier 5 units
        // from each.
        both.gameObject().addComponent<engine::SphereCollider>().setRadius(0.5f);
        dead = &soldier(s, {0, 0, 3});
        // About 5.8 units from each bomb, so well within the kill reach: only the flag set here
        // can keep this one out of the count.
        dead->dead = true;
        second = &at(s, "Bomb 2", {5, 0, 0}).addComponent<Bomb>();
        second->timeRemaining = 1;
        counter = &s.create("Counter").addComponent<EnemyCount>();
    });
    counter->KillAllEnemies = true;
    // One soldier is due to be counted, 3 to 2. A second count for the other bomb or collider, or
    // one for the dead soldier, would give 1 or less.
    counter->Counter = 3;
    seconds(1.5f);
    ASSERT_TRUE(bomb->blasted() && second->blasted());
    EXPECT_EQ(counter->Counter, 2) << "the level must not complete early";
    EXPECT_FALSE(second->gameObject().activeSelf()) << "a bomb without a holder goes off itself";
}

TEST_F(BombTest, TheBlastShowsTheNextPointOfTheChainOnce) {
    engine::GameObject* next = nullptr;
    engine::GameObject* tick = nullptr;
    build({0, 0, 0}, 1, [&](engine::Scene& s) {
        engine::GameObject& chainObj = s.create("Chain");
        auto& chain = chainObj.addComponent<PointsCollection>();
        engine::GameObject& points = s.create("Points", &chainObj);
        for (const char* name : {"Point_1", "TimeBomb", "Point_2"}) {
            engine::GameObject& p = s.create(name, &points);
            p.addComponent<PointCollision>();
            chain.Points.emplace_back(&p);
            // The size is 1 only just after the first entry was added, so Point_1 starts shown and
            // the two later points start hidden.
            p.setActive(chain.Points.size() == 1);
        }
        next = chain.Points[2].get();
        tick = &s.create("Tick");
        tick->setActive(false);
        bomb->TickObj = tick;
    });
    // The index is zero-based and class-wide, so it is set here whatever an earlier case left in
    // it. From entry 1 the blast must move on to entry 2, the point held in next.
    PointsCollection::Index = 1;  // the bomb's point reached
    seconds(1.5f);
    ASSERT_TRUE(bomb->blasted());
    EXPECT_EQ(int(PointsCollection::Index), 2);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_TRUE(tick->activeSelf());
    EXPECT_FALSE(bomb->OnlyOnce);
}

}  // namespace
}  // namespace game
