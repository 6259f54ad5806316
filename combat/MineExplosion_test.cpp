// Mines both ways (a body stepping into the detector: beep, delay, blast, the mine stays
// unseen; damage: effect at once, blast after the delay, removal after the sound), the blast's
// full damage within 1.5 x the detection radius and not through cover, the chain from a
// barrel, the settling on the ground and the chance of being there at all.
#include "combat/MineExplosion.h"

#include <gtest/gtest.h>

#include "combat/PropsTestWorld.h"
#include "engine/render/Renderable.h"

namespace game {
namespace {

using testing::PropsTest;

// The detection radius is 1, so the blast reaches 1.5: the crate at 1.4 is caught, and the other,
// whose nearest side is 1.7 away, is not.
TEST_F(PropsTest, ABodySteppingInSetsTheMineOffAndItStaysUnseen) {
    MineExplosion* m = nullptr;
    BreakableObject *near = nullptr, *beyond = nullptr;
    yard([&] {
        m = &mine("Mine", 0);
        near = &crate("Near", 1.4f);
        near->hitPoints = 500;
        beyond = &crate("Beyond", 2.2f);  // its nearest side 1.7 away
        beyond->hitPoints = 500;
        engine::GameObject& ball = make("Ball");
        // The ball starts about 2.06 from the mine, outside the sphere, and has to fall into it.
        ball.transform().setPosition({-0.5f, 2, 0});
        ball.addComponent<engine::SphereCollider>().setRadius(0.1f);
        // The rigidbody lets the ball pass the filter in onTriggerEnter whatever its layer.
        ball.addComponent<engine::Rigidbody>();
    });
    ASSERT_TRUE(until([&] { return m->detonated; }, 2));
    EXPECT_TRUE(m->triggered);
    EXPECT_TRUE(m->getComponent<engine::Renderable>()->enabled()) << "it beeps first";
    // 0.3 s outlasts the 0.2 s between beep and blast.
    seconds(0.3f);
    EXPECT_FALSE(m->getComponent<engine::Renderable>()->enabled());
    EXPECT_FLOAT_EQ(near->hitPoints, 300) << "the full damage";
    EXPECT_FLOAT_EQ(beyond->hitPoints, 500);
    engine::Ref<engine::GameObject> obj = &m->gameObject();
    // Removal would have checked several times within 3 s, so survival shows that contact never
    // started it.
    seconds(3);
    EXPECT_TRUE(obj) << "set off by contact, it stays";
}

TEST_F(PropsTest, DamageSetsTheMineOffAtOnceAndTheBlastFollowsItsDelay) {
    MineExplosion* m = nullptr;
    BreakableObject *near = nullptr, *covered = nullptr;
    yard([&] {
        m = &mine("Mine", 0);
        sound(m->gameObject(), 0.8f);
        m->explosionFX = clip(0.8f);
        near = &crate("Near", 1.4f);
        near->hitPoints = 500;
        covered = &crate("Covered", 0, 1.4f);
        covered->hitPoints = 500;
        // Both crates stand 1.4 away, inside the reach, so the wall alone accounts for the
        // difference between them.
        wall(0.6f);
    });
    engine::Ref<engine::GameObject> obj = &m->gameObject();
    m->ApplyDamage(10);
    m->ApplyDamage(10);  // once only
    EXPECT_FALSE(m->getComponent<engine::Renderable>()->enabled()) << "the effect at once";
    EXPECT_FALSE(m->gameObject().child(0)->getComponent<engine::Collider>()->enabled());
    // The blast is due at 0.2 s: at 0.1 s the crate must be whole, at 0.3 s it must have lost 200
    // of its 500 points.
    seconds(0.1f);
    EXPECT_FLOAT_EQ(near->hitPoints, 500);
    seconds(0.2f);
    EXPECT_FLOAT_EQ(near->hitPoints, 300);
    EXPECT_FLOAT_EQ(covered->hitPoints, 500) << "behind the wall";
    EXPECT_TRUE(obj) << "its sound still plays";
    // This brings the total to 1.5 s. The 0.8 s sound is over by the removal check at 1.0 s.
    seconds(1.2f);
    EXPECT_FALSE(obj);
}

TEST_F(PropsTest, ABarrelsBlastSetsAMineOffAndTheDetectorHearsNoShot) {
    ExplosiveObject* b = nullptr;
    MineExplosion* m = nullptr;
    yard([&] {
        b = &barrel("Barrel", 0, 0, 1);
        m = &mine("Mine", 3);
    });
    // Damage that reaches the detecting child goes to the body.
    m->gameObject().child(0)->getComponent<MineExplosion>()->ApplyDamage(-1);
    // The child forwards the damage and the body refuses it for being negative, so the mine is
    // still unspent when the barrel goes off.
    EXPECT_FALSE(m->detonated);
    b->ApplyDamage(1);
    seconds(0.3f);
    EXPECT_TRUE(m->detonated);
    // `triggered` staying false shows that the mine went off by damage and not through its
    // detector.
    EXPECT_FALSE(m->triggered);
}

TEST_F(PropsTest, AMineSettlesOnTheGroundBelowIt) {
    MineExplosion *low = nullptr, *high = nullptr;
    yard([&] {
        // The probe is 2 m long: from 1.5 it finds the ground and the mine drops to 0, from 2.5 it
        // falls short.
        low = &mine("Low", 0);
        low->transform().setPosition({0, 1.5f, 0});
        high = &mine("High", 4);
        high->transform().setPosition({4, 2.5f, 0});
    });
    EXPECT_NEAR(low->transform().position().y, 0, 1e-3f);
    EXPECT_NEAR(high->transform().position().y, 2.5f, 1e-3f) << "no ground within 2";
    EXPECT_NEAR(low->radius, 1, 1e-5f);
}

TEST_F(PropsTest, AMineIsThereByItsChance) {
    struct Case {
        float chance;
        // The bounds for 0.5 allow for chance: 40 rolls give 20 on average with a standard
        // deviation of about 3.2, so 12 to 28 is some 2.5 deviations either way.
        int least, most;
    } const cases[] = {{0, 0, 0}, {0.5f, 12, 28}, {1, 40, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chance);
        std::vector<engine::Ref<engine::GameObject>> mines;
        yard([&] {
            for (int i = 0; i < 40; ++i) {
                // Five rows of eight, 4 apart, keep the detection spheres of radius 1 from
                // touching.
                MineExplosion& m = mine("Mine", float(i % 8) * 4 - 16, float(i / 8) * 4);
                m.randomSpawnChance = c.chance;
                mines.emplace_back(&m.gameObject());
            }
        });
        // The roll happens in start(), and a frame lets the destroyed mines go before the
        // references are counted.
        frames(1);
        int there = 0;
        for (const auto& m : mines)
            there += bool(m);
        EXPECT_GE(there, c.least);
        EXPECT_LE(there, c.most);
    }
}

}  // namespace
}  // namespace game
