// The rocket: its push, the model it keeps (and the action camera's bullet spins) by the
// mission's first weapon while that bullet lives, a direct hit on a car (its body where the car's
// tree puts it, or a log line), the wide sweep (the first car near, the vehicle gunners, each taken
// out and counted once), its blast after either, and the end of the action camera it carried.
#include "combat/rocket.h"

#include <gtest/gtest.h>

#include "combat/CombatNames.h"
#include "combat/PlayerWeapons.h"
#include "combat/PropsTestWorld.h"
#include "combat/bulletRotation.h"
#include "enemies/CarEngine.h"
#include "enemies/CarHealth.h"
#include "enemies/CharacterStats.h"
#include "enemies/DestroyTank.h"
#include "enemies/Turret.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/Image.h"
#include "missions/EnemyCount1.h"

namespace game {
namespace {

class RocketTest : public testing::PropsTest {
protected:
    rocket* r = nullptr;
    BreakableObject* nearCrate = nullptr;

    /// A rocket at rest 1 m up at the origin, a crate 3.5 from it (its blast's witness), and
    /// what `build` adds.
    void range(const std::function<void()>& build) {
        yard([&] {
            launch();
            nearCrate = &crate("Witness", 0, 3.5f);
            nearCrate->transform().setPosition({0, 1, 3.5f});
            build();
        });
    }
    /// A rocket at rest 1 m up at the origin (a rocket that burst is gone at the frame's end).
    void launch() {
        engine::GameObject& g = make("Rocket");
        g.transform().setPosition({0, 1, 0});
        g.addComponent<engine::Rigidbody>().setUseGravity(false);
        g.addComponent<engine::BoxCollider>().setSize({0.1f, 0.1f, 0.6f});
        r = &g.addComponent<rocket>();
    }
    engine::Image& bar(float fill) {
        auto& img = make("Bar").addComponent<engine::Image>();
        img.fillAmount = fill;
        return img;
    }
    /// A car at (x, z) whose root carries `CarEngine` and whose body, the second child of its
    /// first child, carries its health; `bodied` false leaves the body out.
    CarHealth* car(float x, float z, bool bodied = true) {
        engine::GameObject& root = block("Car", x, z, layer::kCar);
        root.addComponent<CarEngine>();
        engine::GameObject& holder = make("Car Parts", &root);
        make("Wheels", &holder);
        if (!bodied) return nullptr;
        engine::GameObject& body = make("Car Body", &holder);
        body.setLayer(layer::kCar);
        body.addComponent<engine::BoxCollider>();
        auto& health = body.addComponent<CarHealth>();
        health.HealthBar = &bar(1);
        body.addComponent<DestroyTank>();
        return &health;
    }
    void strike(engine::GameObject& what) {
        engine::Collision c;
        c.collider = what.getComponent<engine::Collider>();
        c.gameObject = &what;
        r->onCollisionEnter(c);
    }
    float crateDamage() const { return 150 - nearCrate->hitPoints; }
};

TEST_F(RocketTest, ItFliesOnItsOwnPushAlongItsForwardAxis) {
    range([&] { r->transform().setRotation(engine::Quat::euler(0, 90, 0)); });  // forward: +X
    seconds(0.5f);
    const engine::Vec3 v = r->getComponent<engine::Rigidbody>()->velocity();
    EXPECT_GT(v.x, 5);
    EXPECT_NEAR(v.z, 0, 1e-3f);
}

TEST_F(RocketTest, TheActionCameraRocketKeepsItsFirstModelOnlyForWeapon27) {
    for (int first : {27, 12}) {
        SCOPED_TRACE(first);
        engine::GameObject *one = nullptr, *two = nullptr;
        bulletRotation* bullet = nullptr;
        range([&] {
            bullet = &make("Bullet").addComponent<bulletRotation>();
            auto& inv = make("Inventory").addComponent<PlayerWeapons>();
            inv.setEnabled(false);
            inv.firstWeapon = first;
            one = &make("Model 1", &r->gameObject());
            two = &make("Model 2", &r->gameObject());
            two->setActive(false);
            r->Rocket1Model = one;
            r->Rocket2Model = two;
        });
        r->gameObject().setActive(false);
        r->gameObject().setActive(true);  // launched again
        EXPECT_EQ(one->activeSelf(), first == 27);
        EXPECT_EQ(two->activeSelf(), first != 27);
        EXPECT_EQ(bullet->bullet.get(), first == 27 ? nullptr : two) << "the model it spins";
    }
}

TEST_F(RocketTest, ItsBurstEndsTheActionCameraItCarried) {
    PlayerWeapons* inv = nullptr;
    range([&] {
        make("Bullet").addComponent<bulletRotation>();
        inv = &make("Inventory").addComponent<PlayerWeapons>();
        inv->setEnabled(false);
    });
    ASSERT_TRUE(bulletRotation::insctance);
    inv->ActionSlowMotion = true;
    engine.time().setTimeScale(0.065f);
    strike(*engine.find("Floor"));
    frames(2);
    EXPECT_FALSE(bulletRotation::insctance) << "the bullet is gone";
    EXPECT_FALSE(inv->ActionSlowMotion);
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1);
}

TEST_F(RocketTest, ADirectHitOnACarWearsItsBodyDownAndStillBlasts) {
    CarHealth *hit = nullptr, *other = nullptr;
    range([&] {
        hit = car(2, 0);
        other = car(-10, 0);
    });
    strike(*engine.find("Car"));
    EXPECT_FLOAT_EQ(hit->HealthBar->fillAmount, 0) << "1.2 of a full bar";
    EXPECT_TRUE(hit->getComponent<DestroyTank>()->destroyed());
    EXPECT_FLOAT_EQ(other->HealthBar->fillAmount, 1) << "no sweep after a direct hit";
    EXPECT_NEAR(crateDamage(), 100, 1e-3f);
}

TEST_F(RocketTest, ACarWithoutItsBodyWhereExpectedIsLoggedAndTheBlastGoesOn) {
    range([&] { car(2, 0, false); });
    strike(*engine.find("Car"));
    EXPECT_EQ(warnings("second child of its first child"), 1);
    EXPECT_NEAR(crateDamage(), 100, 1e-3f);
}

TEST_F(RocketTest, AnyOtherHitWearsTheFirstCarNearAndTakesOutItsGunnerOnce) {
    CarHealth *nearCar = nullptr, *farCar = nullptr;
    Turret* gun = nullptr;
    engine::GameObject *shown = nullptr, *gunner = nullptr;
    EnemyCount1* counter = nullptr;
    range([&] {
        nearCar = car(10, 0);
        farCar = car(30, 0);
        engine::GameObject& carRoot = nearCar->gameObject().parent()->parent()->root();
        gun = &carRoot.addComponent<Turret>();
        shown = &make("Burning", &carRoot);
        shown->setActive(false);
        gun->ActiveObject = shown;
        gunner = &make(std::string(object::kCarMachineGunner), &carRoot);
        gunner->setLayer(layer::kVehicleGunner);
        gunner->addComponent<engine::BoxCollider>();
        gunner->addComponent<engine::BoxCollider>().setCenter({0, 0.5f, 0});
        gunner->addComponent<CharacterStats>();
        engine::GameObject& gunners = make("Gunners");
        make("Slot", &gunners);
        make("Slot", &gunners);
        counter = &gunners.addComponent<EnemyCount1>();
        counter->KillAllEnemies = true;
    });
    strike(*engine.find("Floor"));
    const float nearFill = nearCar->HealthBar->fillAmount, farFill = farCar->HealthBar->fillAmount;
    EXPECT_NEAR(nearFill + farFill, 1.8f, 1e-5f) << "one car of the two, by 0.2";
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_EQ(counter->Counter, 1);
    EXPECT_NEAR(crateDamage(), 100, 1e-3f);
    frames(1);
    EXPECT_EQ(engine.find("Car")->getComponent<Turret>(), nullptr);

    // A second rocket: the gunner's count stays, the other car's turn comes.
    launch();
    frames(1);
    strike(*engine.find("Floor"));
    EXPECT_EQ(counter->Counter, 1);
    EXPECT_NEAR(nearCar->HealthBar->fillAmount + farCar->HealthBar->fillAmount, 1.6f, 1e-5f);
    seconds(rocket::kGunnerRemoveDelay + 0.5f);
    EXPECT_EQ(engine.find("Car/" + std::string(object::kCarMachineGunner)), nullptr);
}

}  // namespace
}  // namespace game
