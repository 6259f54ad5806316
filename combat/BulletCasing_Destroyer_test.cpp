// Casings and clips: back to the origin and off 1.2 s after they were switched on.
#include "combat/BulletCasing_Destroyer.h"

#include <gtest/gtest.h>

#include "combat/PoolTestWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace game {
namespace {

class BulletCasingTest : public testing::PoolTest {
protected:
    engine::GameObject* casing = nullptr;

    void SetUp() override {
        load();
        casing = &engine.createObject("Casing");
        casing->transform().setPositionAndRotation({3, 4, 5}, engine::Quat::euler(10, 20, 30));
        casing->addComponent<BulletCasing_Destroyer>();
    }
};

TEST_F(BulletCasingTest, ACasingGoesOffAtTheOriginAfterItsLifetime) {
    seconds(1.1f);
    EXPECT_TRUE(casing->activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(casing->activeSelf());
    EXPECT_FLOAT_EQ(casing->transform().position().length(), 0);
    EXPECT_FLOAT_EQ(casing->transform().rotation().w, 1);
}

TEST_F(BulletCasingTest, SwitchingItOffCancelsThePendingEndAndSwitchingOnStartsAfresh) {
    seconds(0.6f);
    casing->setActive(false);
    casing->setActive(true);
    seconds(1.0f);  // 1.6 s after the first switch-on
    EXPECT_TRUE(casing->activeSelf());
    seconds(0.3f);
    EXPECT_FALSE(casing->activeSelf());
}

TEST_F(BulletCasingTest, ALandingWithoutSoundsIsSilent) {
    engine::GameObject& ground = engine.createObject("Ground");
    engine::Collision hit;
    hit.gameObject = &ground;
    casing->getComponent<BulletCasing_Destroyer>()->onCollisionEnter(hit);  // must not fault
    EXPECT_TRUE(casing->activeSelf());
}

// Dropped spinning on the ground, it comes to lie there and stops being simulated well
// within its life, however it still spins on its side.
TEST_F(BulletCasingTest, ACasingLyingOnTheGroundSleepsWithinItsLifetime) {
    engine.addSystem<engine::PhysicsWorld>(engine);
    engine::GameObject& ground = engine.createObject("Ground");
    ground.transform().setPosition({3, -0.5f, 5});
    ground.addComponent<engine::BoxCollider>().setSize({10, 1, 10});
    casing->setActive(false);
    casing->transform().setPositionAndRotation({3, 0.3f, 5}, engine::Quat::identity());
    casing->addComponent<engine::BoxCollider>().setSize({0.01f, 0.01f, 0.03f});
    auto& body = casing->addComponent<engine::Rigidbody>();
    body.setMass(0.01f);
    casing->setActive(true);
    body.setAngularVelocity({0, 15, 0});
    seconds(1.1f);
    EXPECT_TRUE(casing->activeSelf());
    EXPECT_TRUE(body.isSleeping());
    EXPECT_NEAR(casing->transform().position().y, 0.005f, 0.01f);
}

}  // namespace
}  // namespace game
