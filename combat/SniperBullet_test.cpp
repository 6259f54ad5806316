// The kit's ordinary bullet: it hands the receiver it strikes where it was fired, its damage
// and push, then goes; one that meets nothing goes after its lifetime.
#include "combat/SniperBullet.h"

#include <gtest/gtest.h>

#include "combat/DamageManager.h"
#include "combat/Hit_Box.h"
#include "content/testing/GameTest.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"

namespace game {
namespace {

using content::testing::GameTest;

// The damage box sits on a child while the health is on its parent, so the hit has to travel up.
// 60 damage times the box's 0.5 takes 30 off, leaving 70. The push is the forward axis times 4.
TEST_F(GameTest, TheKitBulletHandsItsHitToTheReceiverItStrikes) {
    DamageManager* dm = nullptr;
    ASSERT_TRUE(scene([&](engine::Scene& s) {
        engine::GameObject& target = s.create("Target");
        dm = &target.addComponent<DamageManager>();
        engine::GameObject& chest = s.create("Chest", &target);
        chest.transform().setPosition({0, 1, 40});
        chest.addComponent<engine::BoxCollider>();
        chest.addComponent<Hit_Box>().DamageMult = 0.5f;
    }));
    engine::GameObject& b = engine.createObject("Bullet");
    b.transform().setPosition({0, 1, 0});
    auto& bullet = b.addComponent<SniperBullet>();
    bullet.Damage = 60;
    bullet.HitForce = 4;
    // At the default 800 units/s the 39.5 units take about 0.05 s, well within the one second
    // allowed.
    ASSERT_TRUE(until([&] { return dm->hp < 100; }, 1));
    EXPECT_EQ(dm->hp, 70);
    EXPECT_NEAR(dm->distancedamage, 39.5f, 0.01f) << "from the muzzle to the box's face";
    EXPECT_EQ(dm->hitvelocity, (engine::Vec3{0, 0, 4}));
    // One more frame lets the destruction take effect before the lookup.
    frames(1);
    EXPECT_FALSE(engine.find("Bullet"));
}

// The scene is empty, so only the lifetime can end the bullet: it is still there at 0.9 s and gone
// by 1.1 s, either side of the 1 s set here.
TEST_F(GameTest, AKitBulletThatMeetsNothingGoesAfterItsLifetime) {
    ASSERT_TRUE(scene([](engine::Scene&) {}));
    engine::GameObject& b = engine.createObject("Bullet");
    b.addComponent<SniperBullet>().LifeTime = 1;
    seconds(0.9f);
    EXPECT_TRUE(engine.find("Bullet"));
    seconds(0.2f);
    EXPECT_FALSE(engine.find("Bullet"));
}

}  // namespace
}  // namespace game
