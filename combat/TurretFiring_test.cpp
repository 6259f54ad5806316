// The mounted gun: its cadence and heat bar, the casings it cycles, and what its hits do, row
// by row: soldiers counted once per death, cars worn down in 25 hits, gunners, alert surfaces
// and the alert range round the gun by mission.
#include "combat/TurretFiring.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/GunnerTestWorld.h"
#include "combat/RagdollEnable.h"
#include "enemies/AIVehicle.h"
#include "enemies/CarHealth.h"
#include "enemies/DestroyTank.h"
#include "enemies/Turret.h"
#include "enemies/VehicleControl.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "missions/EnemyCount1.h"

namespace game {
namespace {

// Adds two probes to the shared gunner world. Tests set frameTime, mission and extra before
// build(), because the scene and the gun's start() depend on them.
class TurretFiringTest : public testing::GunnerTest {
protected:
    /// Frames (of `n`) in which the heat bar went down: the frames that fired.
    std::vector<int> firingFrames(int n) {
        std::vector<int> shots;
        for (int i = 0; i < n; ++i) {
            // Only a shot lowers the bar: waiting frames leave it alone and idle frames raise it.
            // A drop across one frame therefore marks a shot, numbered from 0 at the call.
            const float before = bar->fillAmount;
            frames(1);
            if (bar->fillAmount < before) shots.push_back(i);
        }
        return shots;
    }
    // Counts each casing's own switch, which the gun raises when it throws one.
    int activeCasings() const {
        int n = 0;
        for (const auto* c : casings)
            n += c->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(TurretFiringTest, HeldItFiresWhenItsTimerHasRunOutAndEachShotTakesOneFrameOfCharge) {
    frameTime = 0.05f;
    build();
    firing->fireRate = 0.1f;
    CoolDownImageMachineGun::Instance->speed = 1;
    holdFire(true);
    // A shot, then the 0.1 s counted down over two frames; the next frame fires again.
    EXPECT_EQ(firingFrames(12), (std::vector<int>{0, 3, 6, 9}));
    // Four shots at 0.05 each take 0.2 and leave 0.8. The frames between them give nothing back,
    // since the trigger is still held.
    EXPECT_NEAR(bar->fillAmount, 1 - 4 * 0.05f, 1e-5f);
    holdFire(false);
    // Two idle frames return 0.05 each, from 0.8 to 0.9.
    frames(2);
    EXPECT_NEAR(bar->fillAmount, 0.9f, 1e-5f);  // speed a second back while idle
    // Four more would reach 1.1, so this also shows that the bar stops at full.
    frames(4);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1);
}

TEST_F(TurretFiringTest, AnEmptyHeatBarNeverStopsTheGunForLong) {
    frameTime = 0.05f;
    build();
    // At speed 10 and 0.05 s a frame, one shot costs half the bar, so two shots empty it from
    // full.
    CoolDownImageMachineGun::Instance->speed = 10;
    holdFire(true);
    seconds(2);
    EXPECT_LT(bar->fillAmount, 1);
    // Each empty frame gives one frame's worth back, which the next shot takes again.
    EXPECT_GE(firingFrames(20).size(), 5u);
}

TEST_F(TurretFiringTest, TenCasingsCycleAndAShotWithAllInFlightThrowsNone) {
    build();
    EXPECT_EQ(activeCasings(), 0);  // switched off at start
    // The timer is set back to 0 after each shot, so no frame is spent waiting.
    firing->fireRate = 0;
    holdFire(true);
    frames(7);  // with no interval a shot every frame
    EXPECT_EQ(activeCasings(), 7);
    // Twelve shots by now but ten casings: the last two shots find none free and throw nothing.
    frames(5);
    EXPECT_EQ(activeCasings(), 10);
    // Frees one casing in the middle of the list. It is the only inactive one, so the next shot
    // has to pick it and move it back to the spawn point.
    casings[3]->setActive(false);
    frames(1);
    EXPECT_TRUE(casings[3]->activeSelf());
    EXPECT_LT(engine::Vec3::distance(casings[3]->transform().position(),
                                     firing->caseSpawn->transform().position()),
              1e-4f);
    EXPECT_EQ(activeCasings(), 10);
}

// One run of hits on a soldier that starts at 100 health. Each run kills it, and some go on
// hitting it afterwards.
struct CountCase {
    const char* name;
    std::vector<const char*> hits;  ///< "root", "chest", "head bone", "prop"
    float health;                   ///< the soldier's health after them
};

class SoldierCountTest : public TurretFiringTest,
                         public ::testing::WithParamInterface<CountCase> {};

TEST_P(SoldierCountTest, EachDeathLowersTheSoldiersCounterOnce) {
    CharacterStats* target = nullptr;
    engine::GameObject *headBone = nullptr, *blast = nullptr;
    // Called while build() sets up the scene, so the pointers it fills are usable only after
    // build() returns.
    extra = [&](engine::Scene&) {
        target = &soldier("Target", {0, 0, 30});
        headBone = &make(std::string(object::kHeadBone), &target->gameObject());
        // The bone carries the flesh tag too, so the case depends on the head row being tested
        // before the flesh row.
        headBone->setTag(std::string(tag::kFlesh));
        // Five units from the soldier, well inside the blast radius of 40.
        blast = &prop("Fuel Drum", {5, 0, 30});
    };
    build();
    for (const char* hit : GetParam().hits) {
        const std::string h = hit;
        // A label that is none of the first three selects the prop.
        engine::GameObject& obj = h == "root"        ? target->gameObject()
                                  : h == "chest"     ? *target->gameObject().findChild("Chest")
                                  : h == "head bone" ? *headBone
                                                     : *blast;
        firing->Shoot(hitOn(obj));
    }
    EXPECT_FLOAT_EQ(target->health, GetParam().health);
    // The drop is exactly one whatever the number of hits, and the on-screen text has to agree
    // with the counter.
    EXPECT_EQ(counter->Counter, kSoldiers - 1);
    EXPECT_EQ(enemyLeft->text, std::to_string(kSoldiers - 1));
}

// Root and chest runs go 100, 50, 0, and the third hit is refused. After a head hit the chest
// finds no living record and health stays 0. A blast does not ask whether the soldier lives, so it
// moves 0 to -1, still without a second count.
INSTANTIATE_TEST_SUITE_P(
    Rows, SoldierCountTest,
    ::testing::Values(CountCase{"RootHitsPastDeath", {"root", "root", "root"}, 0},
                      CountCase{"ChestHitsPastDeath", {"chest", "chest", "chest"}, 0},
                      CountCase{"HeadBoneThenBodyHit", {"head bone", "chest"}, 0},
                      CountCase{"HeadBoneThenBlast", {"head bone", "prop"}, -1},
                      CountCase{"ChestKillThenBlast", {"chest", "chest", "prop"}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TurretFiringTest, AHundredHealthSoldierDiesOnTheSecondRootHit) {
    CharacterStats* target = nullptr;
    extra = [&](engine::Scene&) { target = &soldier("Target", {0, 0, 30}); };
    build();
    firing->Shoot(hitOn(target->gameObject()));
    EXPECT_FLOAT_EQ(target->health, 50);
    EXPECT_FALSE(target->killed());
    EXPECT_TRUE(target->alert);
    // The soldier hunts the gun's own record, not the player's.
    EXPECT_EQ(target->getComponent<EnemyAI>()->target.get(), gun->getComponent<CharacterStats>());
    firing->Shoot(hitOn(target->gameObject()));
    EXPECT_TRUE(target->killed());
}

TEST_F(TurretFiringTest, AnExplosivePropKillsTheSoldiersWithin40AndDestroysItsModel) {
    CharacterStats *near = nullptr, *far = nullptr;
    engine::GameObject* drum = nullptr;
    extra = [&](engine::Scene&) {
        // The blast is measured from the drum: Near is 35 units away and inside the 40, Far is 42
        // away and outside.
        drum = &prop("Fuel Drum", {0, 0, 30});
        near = &soldier("Near", {0, 0, 65});
        far = &soldier("Far", {0, 0, 72});
    };
    build();
    firing->Shoot(hitOn(*drum));
    // The model to destroy is on the drum's parent, so it is the parent that is switched off.
    EXPECT_FALSE(drum->parent()->activeSelf());
    EXPECT_FLOAT_EQ(near->health, -1);
    EXPECT_FLOAT_EQ(far->health, 100);
    EXPECT_EQ(counter->Counter, kSoldiers - 1);
}

TEST_F(TurretFiringTest, ACarIsWreckedByThe25thHitFromAFullBar) {
    engine::GameObject* car = nullptr;
    CarHealth* health = nullptr;
    engine::Image* carBar = nullptr;
    extra = [&](engine::Scene& s) {
        car = &make("Car");
        car->setLayer(layer::kCar);
        car->transform().setPosition({10, 1, 30});
        car->addComponent<engine::BoxCollider>();
        car->addComponent<engine::Rigidbody>();
        health = &car->addComponent<CarHealth>();
        carBar = &s.create("Car Bar").addComponent<engine::Image>();
        health->HealthBar = carBar;
        // Listed in DeactiveObj, so its going dark shows that DeactiveCarObj() ran.
        engine::GameObject& lights = make("Lights", car);
        health->DeactiveObj = {&lights};
        car->addComponent<DestroyTank>();
        auto& driver = car->addComponent<AIVehicle>();
        // Points at the car's own AIVehicle, so both ways of switching the driver off end at the
        // same component.
        car->addComponent<VehicleControl>().AIVScript = &driver;
    };
    build();
    // 24 hits take 0.96 of the bar. The leftover of about 0.04 has to keep the car driving, so the
    // wreck cannot come early.
    for (int i = 0; i < 24; ++i)
        firing->Shoot(hitOn(*car));
    EXPECT_GT(carBar->fillAmount, 0);
    EXPECT_FALSE(car->getComponent<DestroyTank>()->destroyed());
    EXPECT_TRUE(car->getComponent<VehicleControl>()->enabled());
    firing->Shoot(hitOn(*car));
    EXPECT_FLOAT_EQ(carBar->fillAmount, 0);
    EXPECT_TRUE(car->getComponent<DestroyTank>()->destroyed());
    EXPECT_TRUE(car->getComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_FALSE(car->getComponent<VehicleControl>()->enabled());
    EXPECT_FALSE(car->getComponent<AIVehicle>()->enabled());
    EXPECT_FALSE(car->findChild("Lights")->activeSelf());
}

TEST_F(TurretFiringTest, GunnersFallTheirGunsStopAndTheVehicleGunnersAreCountedOnce) {
    engine::GameObject *vehicleGunner = nullptr, *turretGunner = nullptr, *truck = nullptr,
                       *flak = nullptr;
    EnemyCount1* gunners = nullptr;
    extra = [&](engine::Scene& s) {
        // A counter of its own for gunners, apart from the soldiers' counter the other tests read.
        gunners = &s.create("Gunners").addComponent<EnemyCount1>();
        truck = &make("Truck");
        truck->addComponent<Turret>();
        vehicleGunner = &make("CarMachineGunner", truck);
        vehicleGunner->setLayer(layer::kVehicleGunner);
        // Its record only marks it counted; with health left the soldier row would take it.
        vehicleGunner->addComponent<CharacterStats>().health = 0;
        vehicleGunner->addComponent<RagdollEnable>();
        flak = &make("Flak");
        flak->addComponent<Turret>();
        // The seat puts the flak gun two levels above its gunner, where that row looks; the truck
        // is its gunner's direct parent.
        engine::GameObject& seat = make("Seat", flak);
        turretGunner = &make("MachineGunner", &seat);
        turretGunner->setLayer(layer::kTurretGunner);
        turretGunner->addComponent<RagdollEnable>();
    };
    build();
    gunners->KillAllEnemies = true;
    // Two hits on the vehicle gunner take one off, and the turret gunner's hit takes none, so 1 is
    // left.
    gunners->Counter = 2;
    firing->Shoot(hitOn(*vehicleGunner));
    firing->Shoot(hitOn(*vehicleGunner));
    firing->Shoot(hitOn(*turretGunner));
    // Gives the removal of the Turret components a frame to take effect before they are looked up.
    frames(1);
    EXPECT_EQ(gunners->Counter, 1);
    EXPECT_EQ(truck->getComponent<Turret>(), nullptr);
    EXPECT_EQ(flak->getComponent<Turret>(), nullptr);
    // References that turn false once their object is destroyed; the raw pointers could not be
    // tested after that.
    const engine::Ref<engine::GameObject> v = vehicleGunner, t = turretGunner;
    // Just over 13 s after the hits both bodies remain; a further 1.5 s passes the 14 s delay.
    seconds(13);
    EXPECT_TRUE(v && t);
    seconds(1.5f);
    EXPECT_FALSE(v || t);
}

TEST_F(TurretFiringTest, AnAlertSurfaceSendsTheSoldiersNearItsHitAndAimsTheEnemyGunsThere) {
    engine::GameObject *surface = nullptr, *flak = nullptr;
    CharacterStats *near = nullptr, *far = nullptr;
    extra = [&](engine::Scene&) {
        surface = &make("Sandbags");
        surface->setLayer(layer::kAlertSurface);
        surface->transform().setPosition({0, 1, 50});
        surface->addComponent<engine::BoxCollider>();
        // Six units from the surface, inside the alert radius of 10; Far is 15 away and stays
        // calm, while the flak gun at 5 is turned on the player's gun.
        near = &soldier("Near", {6, 0, 50});
        far = &soldier("Far", {0, 0, 65});
        flak = &make("Flak");
        flak->transform().setPosition({-5, 1, 50});
        flak->addComponent<engine::BoxCollider>();
        flak->addComponent<Turret>();
    };
    build();
    firing->Shoot(hitOn(*surface));
    EXPECT_TRUE(near->alert);
    EXPECT_EQ(near->alertLevel, 100);
    EXPECT_FALSE(far->alert);
    EXPECT_EQ(flak->getComponent<Turret>()->target.get(), gun);
}

// One distance on either side of a mission's alert range.
struct RangeCase {
    int mission;
    float distance;  ///< of the soldier from the gun
    bool alerted;
};

class AlertRangeTest : public TurretFiringTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(AlertRangeTest, EveryShotThatHitsAlertsTheSoldiersInTheMissionsRangeOfTheGun) {
    const RangeCase c = GetParam();
    // Set before build(), since the gun reads the mission once, in start().
    mission = c.mission;
    CharacterStats* watcher = nullptr;
    engine::GameObject* wall = nullptr;
    extra = [&](engine::Scene& s) {
        watcher = &soldier("Watcher", {c.distance, 0, 0});
        // At least 60 units from the watcher, so an alert can only come from the pass centred on
        // the gun, not from one round the hit.
        wall = &floorBox(s, "Wall", {0, 1, 60}, {4, 2, 1});
    };
    build();
    firing->Shoot(hitOn(*wall));
    EXPECT_EQ(watcher->alert, c.alerted);
}

// Mission 5 has the narrow range of 20, so 18 is inside and 24 is not. Mission 7 has the wide 28,
// so 24 is inside and 31 is not. Mission 0 is not in the narrow list and gets 28 as well.
INSTANTIATE_TEST_SUITE_P(Missions, AlertRangeTest,
                         ::testing::Values(RangeCase{5, 18, true}, RangeCase{5, 24, false},
                                           RangeCase{7, 24, true}, RangeCase{7, 31, false},
                                           RangeCase{0, 24, true}));

TEST_F(TurretFiringTest, AShotThatMeetsNothingDoesNothing) {
    CharacterStats* watcher = nullptr;
    extra = [&](engine::Scene&) { watcher = &soldier("Watcher", {5, 0, 0}); };
    build();
    // A default hit holds no object, so Shoot() returns before the alert. At 5 units the watcher
    // would otherwise have been roused.
    firing->Shoot(TurretAimHit{});
    EXPECT_FALSE(watcher->alert);
}

}  // namespace
}  // namespace game
