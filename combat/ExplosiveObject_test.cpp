// Barrels: the chain of two barrels 3 apart, the blast's fall-off, cover, the rows by layer
// (a second-kind NPC once however many parts it has, the player's rig), the push, the way back
// to the pool or out of the scene once the sound is over, and bad radii and damage.
#include "combat/ExplosiveObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "combat/PropsTestWorld.h"
#include "combat/YoltObjectPool.h"
#include "content/testing/GameTest.h"
#include "engine/render/Renderable.h"

namespace game {
namespace {

using testing::PropsTest;

// A goes off 0.2 s after its hit and B 0.2 s after that. The checks at 0.1, 0.25 and 0.45 s
// therefore fall before A's blast, between the two blasts and after B's.
TEST_F(PropsTest, ABarrelThreeAwayTakes114AndGoesOffAFifthOfASecondLater) {
    ExplosiveObject *a = nullptr, *b = nullptr;
    BreakableObject* farCrate = nullptr;
    yard([&] {
        a = &barrel("BarrelA", 0, 0, 1);
        b = &barrel("BarrelB", 3);
        farCrate = &crate("Far", 9.5f);  // beyond A's reach, 6.5 from B
    });
    a->ApplyDamage(5);
    EXPECT_TRUE(a->detonated);
    seconds(0.1f);
    EXPECT_FLOAT_EQ(b->hitPoints, 100) << "A waits its delay";
    seconds(0.15f);
    // 200 * (1 - 3/7) is about 114.3, more than B's 100 hit points, so B is left near -14.3 and
    // detonates from the blast alone.
    EXPECT_NEAR(b->hitPoints, 100 - 200 * (1 - 3.f / 7), 1e-3f);
    EXPECT_TRUE(b->detonated);
    EXPECT_FLOAT_EQ(farCrate->hitPoints, 150) << "B waits its own delay";
    seconds(0.2f);
    // The crate is 6.5 from B and takes 200 * 0.5/7, about 14.3. Being 9.5 from A, outside the
    // radius of 7, it owes this loss to B only.
    EXPECT_NEAR(farCrate->hitPoints, 150 - 200 * (1 - 6.5f / 7), 1e-3f);
}

TEST_F(PropsTest, TheBlastFallsOffWithDistanceAndStopsAtCover) {
    struct Case {
        const char* name;
        float x;
        bool covered;
        float damage;
    } const cases[] = {
        {"beside", 1, false, 200 * (1 - 1.f / 7)},
        {"half way", 3.5f, false, 100},
        {"last unit", 6.9f, false, 200 * (1 - 6.9f / 7)},
        {"too far for a whole point", 6.97f, false, 0},
        {"behind a wall", 2, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExplosiveObject* b = nullptr;
        BreakableObject* target = nullptr;
        yard([&] {
            b = &barrel("Barrel", 0, 0, 1);
            target = &crate("Target", c.x);
            // The wall stands half way between barrel and crate, where the ray meets it first.
            if (c.covered) wall(c.x / 2, true);
        });
        b->ApplyDamage(1);
        seconds(0.3f);
        EXPECT_NEAR(150 - target->hitPoints, c.damage, 1e-3f);
    }
}

TEST_F(PropsTest, ABlastReachesEachLayersReceiverAndANpcOnce) {
    ExplosiveObject* b = nullptr;
    Npc n;
    Npc idle;
    AppleFall* apple = nullptr;
    engine::Rigidbody* loose = nullptr;
    yard([&] {
        b = &barrel("Barrel", 0, 0, 1);
        n = npc(2, 0, 3);
        engine::GameObject& a = block("Apple", -2, 0);
        a.addComponent<engine::Rigidbody>().setUseGravity(false);
        apple = &a.addComponent<AppleFall>();
        engine::GameObject& l = block("Loose", 0, -2, 5);
        loose = &l.addComponent<engine::Rigidbody>();
    });
    b->ApplyDamage(1);
    seconds(0.3f);
    // Four colliders of one NPC in range, one hit: the nearest receiver takes it.
    const float one = 200 * (1 - 2.f / 7);
    EXPECT_GT(n.taken(), 0);
    EXPECT_LE(n.taken(), one + 1e-3f);
    // The comparison counts as 0 or 1, and each part that took damage adds one more. A sum of 1
    // therefore means that exactly one receiver was hit, be it the main one or a part.
    int receivers = n.damage->hitPoints < 100;
    for (const LocationDamage* p : n.parts)
        receivers += p->damageTaken > 0;
    EXPECT_EQ(receivers, 1);
    // The apple's body was created with gravity off, so gravity being on shows that the blast
    // reached AppleFall.
    EXPECT_TRUE(apple->getComponent<engine::Rigidbody>()->useGravity());
    EXPECT_LT(loose->velocity().z, -0.5f) << "pushed away from the barrel";
}

TEST_F(PropsTest, ABarrelInTheSceneIsRemovedOnceItsSoundIsOver) {
    ExplosiveObject* b = nullptr;
    yard([&] {
        b = &barrel("Barrel", 0, 0, 1);
        sound(b->gameObject(), 1);
    });
    // A Ref turns false once its object is destroyed, whereas the raw pointer `b` would dangle, so
    // the last checks use only this.
    engine::Ref<engine::GameObject> obj = &b->gameObject();
    b->ApplyDamage(1);
    seconds(0.3f);
    EXPECT_TRUE(b->audioPlayed);
    EXPECT_FALSE(b->getComponent<engine::Renderable>()->enabled());
    EXPECT_FALSE(b->getComponent<engine::Collider>()->enabled());
    seconds(0.6f);
    EXPECT_TRUE(obj) << "its sound still plays";
    // The sound starts 0.2 s after the hit. At the lowest pitch, 0.75, a clip of 1 s would last
    // about 1.33 s and end near 1.53 s; the next removal check follows within 0.2 s, before the
    // 1.9 s reached here.
    seconds(1);
    EXPECT_FALSE(obj);
}

TEST_F(PropsTest, APooledBarrelGoesBackToThePoolWhole) {
    YoltObjectPool* pool = nullptr;
    yard([&] {
        engine::GameObject& p = make("Pool");
        p.transform().setPosition({0, -50, 0});
        pool = &p.addComponent<YoltObjectPool>();
        engine::GameObject& t = barrelTemplate(1);
        // Two entries, although only the second is used: index 0 in objectPoolIndex means a barrel
        // placed in the scene, which would be destroyed and not recycled.
        pool->objRegistry.resize(2);
        pool->objRegistry[1].templateObj = &t;
        pool->objRegistry[1].poolSize = 2;
    });
    engine::GameObject* g = pool->SpawnPooledObj(1, {0, 0.5f, 0}, {});
    ASSERT_NE(g, nullptr);
    auto* b = g->getComponent<ExplosiveObject>();
    b->ApplyDamage(500);
    seconds(0.3f);
    EXPECT_TRUE(g->getComponent<engine::Collider>()->enabled()) << "a pooled one keeps it";
    // 0.6 s after the hit: the blast came at 0.2 s and the first removal check at 0.4 s, so the
    // barrel is already back.
    seconds(0.3f);
    EXPECT_FALSE(g->activeSelf());
    EXPECT_EQ(g->parent(), &pool->gameObject());
    // 40 is the value awake() stored; the hit of 500 had left the count at -460.
    EXPECT_FLOAT_EQ(b->hitPoints, 40);
    EXPECT_FALSE(b->detonated);
    EXPECT_TRUE(b->getComponent<engine::Renderable>()->enabled());
}

TEST_F(PropsTest, NoRadiusOrNoNumberIsANeutralBlastWithOneLine) {
    struct Case {
        const char* name;
        // NaN needs its own row because every ordered comparison with it is false, so a plain test
        // for radius <= 0 would let it through.
        float radius;
    } const cases[] = {{"zero", 0}, {"negative", -3}, {"not a number", std::nanf("")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExplosiveObject* b = nullptr;
        BreakableObject* target = nullptr;
        yard([&] {
            b = &barrel("Barrel", 0, 0, 1);
            b->radius = c.radius;
            target = &crate("Target", 1);
        });
        b->ApplyDamage(1);
        seconds(0.3f);
        EXPECT_FLOAT_EQ(target->hitPoints, 150);
        EXPECT_EQ(warnings("blast radius"), 1);
        // Cleared so that the next case counts only its own barrel's line.
        engine.log().clear();
    }
    ExplosiveObject* b = nullptr;
    yard([&] { b = &barrel("Barrel", 0); });
    // Subtracting a negative amount would heal the barrel, and NaN would make its hit points NaN
    // for good. All three calls go to one barrel, whose warnedDamage_ flag limits the log to a
    // single line.
    for (float bad : {std::nanf(""), -20.f, -std::numeric_limits<float>::infinity()})
        b->ApplyDamage(bad);
    EXPECT_FLOAT_EQ(b->hitPoints, 100);
    EXPECT_FALSE(b->detonated);
    EXPECT_EQ(warnings("refused"), 1);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Uses the full game fixture because the blast has to reach the player returned by player(), not a
// stand-alone receiver.
class BarrelByThePlayer : public content::testing::GameTest {};

TEST_F(BarrelByThePlayer, ItsBlastHurtsThePlayer) {
    ExplosiveObject* b = nullptr;
    level = [&](engine::Scene& s) {
        engine::GameObject& g = s.create("Barrel");
        g.setLayer(layer::kProp);
        g.transform().setPosition({0, 0.5f, 3});
        g.addComponent<engine::BoxCollider>();
        b = &g.addComponent<ExplosiveObject>();
        // A hit of 1 brings this to exactly 0, which already counts as fatal.
        b->hitPoints = 1;
    };
    load();
    seconds(1);
    const float before = player().hitPoints;
    b->ApplyDamage(1);
    seconds(0.3f);
    EXPECT_LT(player().hitPoints, before);
}

}  // namespace
}  // namespace game
