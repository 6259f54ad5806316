// The grenade-launcher slug: one push up and forward in its own axes, in its first fixed step
// after each launch; on its first contact it bursts (a crate near it damaged), leaving its
// explosion and, unless it struck a traffic car, a crater.
#include "combat/grenadierSlug.h"

#include <gtest/gtest.h>

#include "combat/PropsTestWorld.h"
#include "enemies/AIVehicle.h"
#include "engine/physics/PhysicsTypes.h"

namespace game {
namespace {

class SlugTest : public testing::PropsTest {
protected:
    grenadierSlug* slug = nullptr;
    engine::Rigidbody* body = nullptr;
    BreakableObject* nearCrate = nullptr;

    /// A slug 1 m up at the origin facing +X, gravity off, with explosion and crater templates,
    /// a crate 3.5 from it, and a car (a traffic car) beside.
    void range() {
        yard([&] {
            engine::GameObject& g = make("Slug");
            g.transform().setPosition({0, 1, 0});
            g.transform().setRotation(engine::Quat::euler(0, 90, 0));
            body = &g.addComponent<engine::Rigidbody>();
            body->setUseGravity(false);
            body->setMass(0.8f);
            slug = &g.addComponent<grenadierSlug>();
            slug->explosion = &templateObject("Blast");
            slug->GroundDestroyedEffect = &templateObject("Crater");
            nearCrate = &crate("Witness", 0, 3.5f);
            nearCrate->transform().setPosition({0, 1, 3.5f});
            block("Traffic", -3, 0).addComponent<AIVehicle>();
        });
    }
    /// The slug, back at its start, strikes `what`.
    void strike(const char* what) {
        slug->transform().setPosition({0, 1, 0});
        engine::Collision c;
        c.gameObject = engine.find(what);
        c.collider = c.gameObject->getComponent<engine::Collider>();
        slug->onCollisionEnter(c);
    }
};

TEST_F(SlugTest, ItIsPushedOnceUpAndForwardInItsOwnAxes) {
    range();
    frames(1);
    const engine::Vec3 v = body->velocity();
    const float dt = kStep;
    EXPECT_NEAR(v.x, grenadierSlug::kLaunchPush.z * dt / 0.8f, 0.05f) << "forward: +X";
    EXPECT_NEAR(v.y, grenadierSlug::kLaunchPush.y * dt / 0.8f, 0.05f);
    EXPECT_NEAR(v.z, 0, 1e-3f);
    frames(5);
    EXPECT_NEAR(body->velocity().x, v.x, 1e-3f) << "one push only";
}

TEST_F(SlugTest, ItsBurstLeavesACraterUnlessItStruckATrafficCar) {
    for (const char* what : {"Floor", "Traffic"}) {
        SCOPED_TRACE(what);
        range();
        strike(what);
        EXPECT_NEAR(150 - nearCrate->hitPoints, 100, 1e-3f);
        EXPECT_NE(engine.find("Blast"), nullptr);
        EXPECT_EQ(engine.find("Crater") != nullptr, what == std::string("Floor"));
        strike(what);
        EXPECT_NEAR(150 - nearCrate->hitPoints, 100, 1e-3f) << "it bursts once";
    }
}

}  // namespace
}  // namespace game
