// Casings and clips: back to the origin and off 1.2 s after they were switched on.
#include "combat/BulletCasing_Destroyer.h"

#include <gtest/gtest.h>

#include "combat/PoolTestWorld.h"
#include "engine/physics/PhysicsTypes.h"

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

}  // namespace
}  // namespace game
