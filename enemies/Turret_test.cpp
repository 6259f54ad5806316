// An enemy gun: picking its target among the player-tagged bodies in its trigger, its range,
// its bursts, the walk of a shot's hits by gun identity, the player's car and the alert.
#include "enemies/Turret.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/PlayerCarController.h"
#include "content/soldiers/Soldier.h"
#include "content/testing/GameTest.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemyAI.h"
#include "enemies/VehicleControl.h"
#include "enemies/vRotateObject.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Slider.h"
#include "missions/ButtonController.h"
#include "missions/TempGameManager.h"

namespace game {
namespace {

/// A gun 10 ahead of the rig facing it, its trigger holding the rig.
class TurretTest : public content::testing::GameTest {
public:
    // Null until build has loaded the level, because the level callback fills these pointers;
    // another build call replaces them with objects of the new level.
    Turret* gun = nullptr;
    engine::GameObject* wall = nullptr;
    engine::GameObject* soldierRoot = nullptr;
    engine::GameObject* blast = nullptr;

    // Stores the level callback, loads it and runs one frame, so a test must call this before it
    // touches the gun. The name and tag decide which rules resolveHits applies. The callback keeps
    // its own copy of the name but only the pointer to the tag, so the tag has to outlive it, as
    // the literals passed here do.
    void build(const std::string& name = "Plain Gun", const char* tag = "Untagged") {
        level = [this, name, tag](engine::Scene& s) {
            engine::GameObject& g = s.create(name);
            g.setTag(tag);
            g.transform().setPosition({0, 0, 10});
            g.transform().setRotation(engine::Quat::euler(0, 180, 0));
            gun = &g.addComponent<Turret>();
            engine::GameObject& head = s.create("Head", &g);
            head.transform().setLocalPosition({0, 1.2f, 0});
            gun->partToRotate = &head;
            gun->FireParticle = &s.create("Fire Particle", &head);
            // Its trigger is on its own object, on the layer rays pass by.
            g.setLayer(engine::PhysicsWorld::kIgnoreRaycastLayer);
            // Centred at z = 10 with radius 15, the sphere reaches back to z = -5 and so covers
            // the rig. The wall and the soldier, 30 to either side and about 31.6 from the centre,
            // stay outside.
            auto& trigger = g.addComponent<engine::SphereCollider>();
            trigger.setRadius(15);
            trigger.setIsTrigger(true);
            wall = &s.create("Wall");
            wall->transform().setPosition({30, 1, 0});
            wall->addComponent<engine::BoxCollider>();
            soldierRoot = &s.create("Soldier");
            soldierRoot->setLayer(soldier::kLayer);
            soldierRoot->transform().setPosition({-30, 0, 0});
            soldierRoot->addComponent<CharacterStats>();
            // The walk table expects a count of 0 where nothing explodes, so the template's own
            // marker must not be counted among the live objects, only those of its copies.
            blast = &s.createTemplate("Flak Blast");
            blast->addComponent<vRotateObject>();  // marks the copies
            gun->ExplosionParticle = blast;
        };
        load();
        frames(1);
    }
    // Hit points lost so far; this holds only while the player starts at 100 and nothing heals it.
    float damage() { return 100 - player().hitPoints; }
    // Builds a hit by hand from an object and its layer. The other fields keep their defaults, so
    // a test using it depends on which objects were struck and in what order, not on a real ray.
    engine::RaycastHit hitOn(engine::GameObject& obj) {
        engine::RaycastHit h;
        h.gameObject = &obj;
        h.layer = obj.layer();
        return h;
    }
};

TEST_F(TurretTest, ThePlayerInItsTriggerBecomesItsTargetWithinItsViewAndRange) {
    build();
    seconds(1);  // the picks run every 0.5 s from the start
    ASSERT_EQ(gun->trackingTargets.size(), size_t(1));
    EXPECT_EQ(gun->target.get(), rig.player);
    // Beyond `range` (15) the target is dropped and forgotten.
    gun->range = 5;
    // Called directly so the check need not wait for the next timed pick. The rig is about 10
    // away, outside the new range of 5, and must leave the tracking list as well as the target.
    gun->UpdateTarget();
    EXPECT_EQ(gun->target.get(), nullptr);
    EXPECT_TRUE(gun->trackingTargets.empty());
}

TEST_F(TurretTest, TwoPlayerBodiesInViewTakeTurnsAsTarget) {
    build();
    engine::GameObject& other = engine.activeScene()->create("Other Body");
    other.setTag("Player");
    other.transform().setPosition({1, 0, 0});
    other.addComponent<CharacterStats>();
    // The second body is given no collider here for the trigger to notice, so the list is filled
    // by hand. Its order matters to the expected result: the player is first, the other body
    // second.
    gun->trackingTargets = {rig.player->getComponent<CharacterStats>(),
                            other.getComponent<CharacterStats>()};
    gun->target = nullptr;
    std::vector<engine::GameObject*> picked;
    // Starting from no target, the picks must go other, player, other. The third pick shows that
    // the turn comes round again, which two would leave open.
    for (int i = 0; i < 3; ++i) {
        gun->UpdateTarget();
        picked.push_back(gun->target.get());
    }
    EXPECT_EQ(picked, (std::vector<engine::GameObject*>{&other, rig.player, &other}));
}

TEST_F(TurretTest, ASightedPlayerDrawsBurstsOfOneToFourShots) {
    build();
    TempGameManager::CutsceneOver = true;
    gun->attackRate = 0.5f;
    gun->shootRate = 0.2f;
    gun->SecondshootrateForArtilar = 0.2f;
    // Keeps the player alive as a target through all 600 frames of shooting.
    player().invulnerable = true;
    int bursts = 0;
    bool was = false;
    for (int i = 0; i < 30 * 20; ++i) {
        frames(1);
        // A burst is counted on the frame where startShooting turns from false to true, so one
        // lasting many frames counts once. Its planned length is checked at that moment, the shots
        // fired on every frame.
        if (gun->startShooting && !was) {
            ++bursts;
            EXPECT_GE(gun->timesToShoot, 1);
            EXPECT_LE(gun->timesToShoot, 4);
        }
        EXPECT_LE(gun->timesShot, 4);
        was = gun->startShooting;
    }
    EXPECT_GE(bursts, 3);
    // Both rates were set to 0.2 above, and they must still agree after the bursts.
    EXPECT_EQ(gun->shootRate, gun->SecondshootrateForArtilar);
}

TEST_F(TurretTest, AFarGunActsOnlyDuringTheBriefing) {
    build();
    gun->transform().setPosition({0, 0, 85});
    // At z = 85 the rig is far outside the trigger's 15, so the target is set by hand.
    gun->target = rig.player;
    gun->attackRate = 0;
    for (bool briefingOver : {true, false}) {
        TempGameManager::CutsceneOver = briefingOver;
        // With attackRate at 0 a burst is due at once. Both values are reset on each pass so that
        // the second result cannot be left over from the first; update is then called directly,
        // without running a frame.
        gun->attackR = 0;
        gun->startShooting = false;
        gun->update();
        EXPECT_EQ(gun->startShooting, !briefingOver);
    }
}

// One shot: the gun's name and tag select the rules, hits lists what the ray met from first to
// last, and the last two fields are the expected loss of hit points and number of explosion
// copies.
struct WalkRow {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* gun;
    const char* tag;
    std::vector<char> hits;  ///< w: wall, p: the player, s: a soldier
    float damage;
    int explosions;
};

class TurretWalkTable : public TurretTest, public ::testing::WithParamInterface<WalkRow> {};

TEST_P(TurretWalkTable, AShotsHitsAreWalkedInTheirOrder) {
    const WalkRow& r = GetParam();
    build(r.gun, r.tag);
    std::vector<engine::RaycastHit> hits;
    for (char c : r.hits)
        hits.push_back(hitOn(c == 'w' ? *wall : c == 'p' ? *rig.player : *soldierRoot));
    // The list goes straight to the walk, so no ray is cast and the order is exactly the row's.
    gun->resolveHits(hits);
    EXPECT_FLOAT_EQ(damage(), r.damage);
    EXPECT_EQ(int(engine.findObjectsOfType<vRotateObject>().size()), r.explosions);
    EXPECT_EQ(gun->shootRate, gun->SecondshootrateForArtilar);
}

// The b-11 rows add up as 10 for each wall and 3 for the player: three walls and the player give
// 33, the player first gives 3 and ends the walk, and five walls give 50 with the player behind
// them never reached. For the plain gun walls cost nothing and soldiers are passed through, but
// five walls still end the walk. The flak row leaves one explosion for each of its three hits.
INSTANTIATE_TEST_SUITE_P(
    Walk, TurretWalkTable,
    ::testing::Values(
        WalkRow{"b11_walls_then_player", "b-11", "Untagged", {'w', 'w', 'w', 'p'}, 33, 0},
        WalkRow{"b11_player_first", "b-11", "Untagged", {'p', 'w'}, 3, 0},
        WalkRow{"b11_five_misses_end_the_walk",
                "b-11",
                "Untagged",
                {'w', 'w', 'w', 'w', 'w', 'p'},
                50,
                0},
        WalkRow{"plain_soldiers_only", "Plain Gun", "Untagged", {'s', 's'}, 0, 0},
        WalkRow{"plain_through_a_soldier", "Plain Gun", "Untagged", {'s', 'p'}, 3, 0},
        WalkRow{"plain_five_misses", "Plain Gun", "Untagged", {'w', 'w', 'w', 'w', 'w', 'p'}, 0, 0},
        WalkRow{"tank_gun_direct", "TankGun", "Untagged", {'p'}, 6, 0},
        WalkRow{"flak_explodes_on_every_hit", "Flak Gun", "Flak88", {'s', 'w', 'p'}, 2, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TurretTest, TheTankGunAndB11PushThePlayerUp) {
    for (const char* name : {"TankGun", "b-11"}) {
        SCOPED_TRACE(name);
        build(name);
        // Each build loads a new level, so the body is fetched again on every pass.
        auto* body = rig.player->getComponent<engine::Rigidbody>();
        const float before = body->velocity().y;
        // The b-11 is given a wall and must still push the player, while the tank gun is given the
        // player itself. Comparing with a std::string compares the text and not the pointers.
        gun->resolveHits({hitOn(name == std::string("b-11") ? *wall : *rig.player)});
        frames(1);
        // The margin of 0.01 keeps a rounding difference from passing as a push.
        EXPECT_GT(body->velocity().y, before + 0.01f);
    }
}

TEST_F(TurretTest, SoldiersInRangeWithoutATargetTakeTheGunsTarget) {
    engine::GameObject* near = nullptr;
    engine::GameObject* far = nullptr;
    // This level takes the place of build's: the gun has no trigger, so its target is set by hand
    // below. The soldiers stand 10 and 45 from the gun, and the expected results need the alert
    // range to lie between the two.
    level = [&](engine::Scene& s) {
        gun = &s.create("Plain Gun").addComponent<Turret>();
        gun->transform().setPosition({0, 0, 10});
        const engine::GameObject& templ =
            content::soldiers::buildSoldierTemplate(s, content::soldiers::Side::Enemy);
        near = &s.engine().instantiate(templ, {10, 0, 10}, engine::Quat::identity());
        far = &s.engine().instantiate(templ, {45, 0, 10}, engine::Quat::identity());
    };
    load();
    frames(2);
    gun->target = rig.player;
    gun->AlertEveryoneInsideRange(Turret::kAlertRange);
    // The gun's target is an object while the soldier's is that object's CharacterStats, hence the
    // lookup.
    EXPECT_EQ(near->getComponent<EnemyAI>()->target.get(),
              rig.player->getComponent<CharacterStats>());
    EXPECT_EQ(near->getComponent<CharacterStats>()->alertLevel, 100);
    EXPECT_EQ(far->getComponent<EnemyAI>()->target.get(), nullptr);
}

/// The player's car without a rig: a hit lowers the HUD health slider by 0.1, and at 0 the car
/// stops.
class TurretCarTest : public content::testing::GameTest {};

TEST_F(TurretCarTest, HitsOnThePlayersCarDrainItsSliderAndStopItAtZero) {
    Turret* gun = nullptr;
    engine::GameObject* car = nullptr;
    engine::Slider* slider = nullptr;
    ASSERT_TRUE(scene([&](engine::Scene& s) {
        engine::GameObject& hud = s.create("HUD");
        auto& buttons = hud.addComponent<ButtonController>();
        engine::GameObject& bar = s.create("Health Slider", &hud);
        slider = &bar.addComponent<engine::Slider>();
        // Worth exactly two hits: the first takes 0.2 to 0.1 and must leave the car driving, the
        // second takes it to 0 and must stop it.
        slider->setValue(0.2f);
        buttons.HealthbarObj = &bar;
        car = &s.create("Car");
        car->setTag("Player");
        car->addComponent<engine::BoxCollider>();
        car->addComponent<engine::Rigidbody>();
        car->addComponent<CharacterStats>();
        car->addComponent<VehicleControl>();
        car->addComponent<PlayerCarController>();
        gun = &s.create("Plain Gun").addComponent<Turret>();
    }));
    frames(1);
    engine::RaycastHit h;
    h.gameObject = car;
    gun->resolveHits({h});
    EXPECT_NEAR(slider->value(), 0.1f, 1e-5f);
    EXPECT_TRUE(car->getComponent<VehicleControl>()->enabled());
    gun->resolveHits({h});
    EXPECT_LE(slider->value(), 0);
    EXPECT_FALSE(car->getComponent<VehicleControl>()->enabled());
    // A kinematic body no longer answers to forces, so the wheels cannot move the car on after its
    // drive is disabled.
    EXPECT_TRUE(car->getComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_FALSE(car->getComponent<PlayerCarController>()->enabled()) << "the car mission's death";
}

}  // namespace
}  // namespace game
