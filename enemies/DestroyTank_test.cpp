// A vehicle's wreck: destroyed once for its points, marker and model; later hits on the
// wreck change nothing; a thrown-up wreck and its removal; an escape and a destruction
// exclude each other.
#include "enemies/DestroyTank.h"

#include <gtest/gtest.h>

#include "content/testing/GameTest.h"
#include "enemies/PlayerSide.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Marker.h"
#include "missions/ScorePoints.h"

namespace game {
namespace {

using WreckTest = content::testing::GameTest;

// The second call to DestroyedTank() must leave score and wreck as they were: 40 points after the
// first call and still 40, not 80, after the second.
TEST_F(WreckTest, AVehicleIsDestroyedAndScoredOnce) {
    DestroyTank* tank = nullptr;
    ScorePoints* score = nullptr;
    engine::GameObject *body = nullptr, *wreck = nullptr, *marker = nullptr;
    ASSERT_TRUE(scene([&](engine::Scene& s) {
        score = &s.create("Score").addComponent<ScorePoints>();
        score->VehicleDestroyPoints = 40;
        tank = &s.create("Car").addComponent<DestroyTank>();
        body = &s.create("Body", &tank->gameObject());
        wreck = &s.create("Wreck");
        wreck->setActive(false);
        marker = &s.create("HUD", &tank->gameObject());
        marker->addComponent<engine::Marker>();
        // The list holds an empty entry beside the body, so the destruction has to pass over empty
        // references.
        tank->OriginalCarBodyParts = {body, {}};
        tank->DestroyBody = wreck;
        tank->HUD = marker;
    }));
    frames(1);
    tank->DestroyedTank();
    EXPECT_EQ(score->LevelTotalScore, 40);
    EXPECT_FALSE(body->activeSelf());
    EXPECT_TRUE(wreck->activeSelf());
    EXPECT_FALSE(marker->getComponent<engine::Marker>()->enabled());
    // Switched off by hand: a second destruction that ran through would switch it on again, and
    // the check below would catch it.
    wreck->setActive(false);
    tank->DestroyedTank();
    EXPECT_EQ(score->LevelTotalScore, 40) << "a wreck scores no more";
    EXPECT_FALSE(wreck->activeSelf());
    seconds(1);
    EXPECT_FLOAT_EQ(engine.prefs().getFloat("Points"), 40) << "counted into the balance once";
}

/// A vehicle with a turret, a wreck, a wreck turret and a fire, over the ground.
class ThrownWreckTest : public content::testing::GameTest {
public:
    DestroyTank* tank = nullptr;
    engine::GameObject *body = nullptr, *wreck = nullptr, *turret = nullptr, *fire = nullptr;

    // Each call overwrites the fixture's pointers with a new vehicle's parts, so a test that
    // builds twice must not mix them with pointers it saved before.
    void build(const char* tag = "Untagged") {
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            floorBox(s, "Ground", {0, -0.5f, 0}, {50, 1, 50});
            engine::GameObject& v = s.create("Vehicle");
            v.setTag(tag);
            v.transform().setPosition({0, 1, 0});
            tank = &v.addComponent<DestroyTank>();
            // Created before the other parts, so it is the vehicle's first child; the flak gun
            // test rests on this order.
            body = &s.create("Body", &v);
            // Wreck and turret get a collider but no Rigidbody here; the one the test finds later
            // on the wreck comes from its destruction.
            auto part = [&](const char* name) {
                engine::GameObject& g = s.create(name, &v);
                g.addComponent<engine::BoxCollider>();
                g.setActive(false);
                return &g;
            };
            wreck = part("Wreck");
            turret = part("Wreck Turret");
            fire = &s.create("Fire", &v);
            fire->setActive(false);
            tank->OriginalCarBodyParts = {body};
            tank->DestroyBody = wreck;
            tank->DestroyedTurret = turret;
            tank->Fire = fire;
            tank->BlastForce = true;
        }));
        frames(1);
    }
};

TEST_F(ThrownWreckTest, TheWreckIsThrownUpUnlessTheLauncherBlewItAndGoesAfterSixSeconds) {
    // A new vehicle for each weapon, since a destroyed one ignores further calls.
    for (const char* weapon : {"LUGER", "RPG"}) {
        SCOPED_TRACE(weapon);
        build();
        PlayerSide::of(engine)->weaponName = [weapon] { return std::string(weapon); };
        tank->DestroyedTank();
        EXPECT_EQ(wreck->parent(), nullptr);
        EXPECT_EQ(turret->parent(), nullptr);
        EXPECT_EQ(fire->parent(), &tank->gameObject()) << "a thrown wreck keeps its fire";
        EXPECT_TRUE(wreck->activeSelf());
        EXPECT_TRUE(turret->activeSelf());
        EXPECT_EQ(turret->layer(), 1);
        EXPECT_EQ(tank->gameObject().layer(), 1);
        EXPECT_FALSE(body->activeSelf());
        ASSERT_NE(wreck->getComponent<engine::Rigidbody>(), nullptr);
        frames(1);
        // Read one frame after the destruction. The launcher case has only an upper limit, because
        // a wreck without the upward push may already be falling with a negative speed.
        const float up = wreck->getComponent<engine::Rigidbody>()->velocity().y;
        if (std::string(weapon) == "RPG")
            EXPECT_LE(up, 0.01f);
        else
            EXPECT_GT(up, 0.01f);
        seconds(6.1f);
        EXPECT_FALSE(wreck->activeSelf());
        EXPECT_FALSE(turret->activeSelf());
        EXPECT_EQ(fire->parent(), nullptr);
        seconds(3.1f);
        // Looked up by name, not through the fire pointer, which would dangle once the object is
        // destroyed.
        EXPECT_EQ(engine.find("Fire"), nullptr) << "the fire goes 3 s later";
    }
}

TEST_F(ThrownWreckTest, AnEscapedVehicleIsNotDestroyedAndADestroyedOneDoesNotEscape) {
    build();
    ScorePoints* score = &engine.activeScene()->create("Score").addComponent<ScorePoints>();
    score->VehicleDestroyPoints = 100;
    frames(1);
    // The escape comes first here; with 100 points set, a total of 0 shows that the destruction
    // after it scored nothing.
    tank->DeactiveTank();
    EXPECT_FALSE(body->activeSelf());
    tank->DestroyedTank();
    EXPECT_EQ(score->LevelTotalScore, 0);
    EXPECT_FALSE(wreck->activeSelf());

    // The opposite order on a new vehicle: the first of the two calls decides.
    build();
    tank->DestroyedTank();
    tank->DeactiveTank();
    EXPECT_TRUE(tank->destroyed());
    EXPECT_FALSE(tank->escaped());
}

TEST_F(ThrownWreckTest, AFlakGunAlsoHidesItsFirstChild) {
    build("Flak88");
    tank->DestroyedTank();
    EXPECT_FALSE(body->activeSelf()) << "its first child, and a listed part";
    build("Untagged");
    // With the list empty, only the rule for the first child could hide the body, and it must not
    // apply to this tag.
    tank->OriginalCarBodyParts.clear();
    tank->DestroyedTank();
    EXPECT_TRUE(body->activeSelf());
}

}  // namespace
}  // namespace game
