// The vehicles-to-destroy counter and escape zone: the earn-bar offer at 0.8 and below, the
// bar drained once per vehicle (a car carrying both drivers too), no escape for a wreck, the
// count down to the level's end, and the bar run empty.
#include "enemies/DestroyObjects.h"

#include <gtest/gtest.h>

#include "content/testing/GameTest.h"
#include "enemies/AIVehicle.h"
#include "enemies/CarEngine.h"
#include "enemies/CreateVehicle.h"
#include "enemies/DestroyTank.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "missions/BarForCompletingAndOverGame.h"
#include "missions/ButtonController.h"
#include "missions/GameOverAndCompleteHandler.h"

namespace game {
namespace {

using engine::GameObject;

// Builds a mission with a bar that starts at 1, a count of 2 and a drain of 0.5 per escape, so two
// escapes empty the bar and two wrecks win. After set-up the tests call the components directly
// and run no further frames, so a request set on the spawner stays readable instead of being
// served.
class EscapeZoneTest : public content::testing::GameTest {
protected:
    DestroyObjects* zone = nullptr;
    engine::Image* bar = nullptr;
    GameObject* earn = nullptr;
    CreateVehicle* spawner = nullptr;
    GameOverAndCompleteHandler* end = nullptr;
    engine::Text *count = nullptr, *label = nullptr;

    void SetUp() override {
        ASSERT_TRUE(scene([this](engine::Scene& s) {
            GameObject& b = s.create("Mission Bar Image");
            bar = &b.addComponent<engine::Image>();
            // The bar and the label start hidden, so that the first test can tell that start()
            // shows them.
            b.setActive(false);
            s.create("Mission Bar").addComponent<BarForCompletingAndOverGame>().Bar = &b;
            GameObject& hud = s.create("HUD");
            auto& buttons = hud.addComponent<ButtonController>();
            earn = &s.create("Earn Bar", &hud);
            earn->setActive(false);
            buttons.EarnBarButtonObj = earn;
            end = &s.create("Level End").addComponent<GameOverAndCompleteHandler>();
            spawner = &s.create("Spawner").addComponent<CreateVehicle>();
            // The flag defaults to true; it is cleared so that a later true comes from an escape
            // or a destroyed vehicle.
            spawner->createVehicles = false;
            GameObject& left = s.create("Label");
            left.setActive(false);
            label = &left.addComponent<engine::Text>();
            count = &s.create("VehiclesLeft", &left).addComponent<engine::Text>();
            zone = &s.create("Escape").addComponent<DestroyObjects>();
            zone->HowManyVehiclesToDestroy = 2;
            zone->barReduceAmmout = 0.5f;
            zone->Bar = &b;
            zone->TextObj = count;
            zone->TextYouWantToRightInEnemyLeft = "Vehicles Left";
        }));
        // One frame lets start() run, which sets the Instance references that the zone and the
        // wrecks look up.
        frames(1);
        spawner->Vehicle = nullptr;
    }
    /// A car that carries both drivers, linked to its own wreck.
    GameObject& car(const char* name) {
        // Both drivers link to the same wreck, so a hit handled once per driver would show up as a
        // double drain or be stopped by the wreck's own guard.
        GameObject& g = engine.createObject(name);
        auto& wreck = engine.createObject("Car Body", &g).addComponent<DestroyTank>();
        g.addComponent<CarEngine>().destroyTank = &wreck;
        auto& ai = g.addComponent<AIVehicle>();
        ai.destroyTank = &wreck;
        return g;
    }
    // Calls the handler directly with just the other object filled in, the one field of the
    // collision it reads.
    void hit(GameObject& g) {
        engine::Collision c;
        c.gameObject = &g;
        zone->onCollisionEnter(c);
    }
};

TEST_F(EscapeZoneTest, ShowsTheBarAndTheCountAtStart) {
    EXPECT_EQ(DestroyObjects::Instance.get(), zone);
    EXPECT_TRUE(bar->gameObject().activeSelf());
    EXPECT_TRUE(label->gameObject().activeSelf());
    EXPECT_EQ(label->text, "Vehicles Left");
    EXPECT_EQ(count->text, "2");
}

TEST_F(EscapeZoneTest, AnEscapeDrainsTheBarOnceAndOffersTheEarnButtonAtALowBar) {
    struct Case {
        float fill;
        bool offered;
    } const cases[] = {{1, false}, {0.85f, false}, {0.8f, true}, {0.6f, true}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        // Each case sets its own fill and clears the button and the request, which the previous
        // case may have changed.
        bar->fillAmount = c.fill;
        earn->setActive(false);
        spawner->createVehicles = false;
        GameObject& g = car(("Car " + std::to_string(n++)).c_str());
        hit(g);
        EXPECT_EQ(earn->activeSelf(), c.offered);
        EXPECT_NEAR(bar->fillAmount, c.fill - 0.5f, 1e-5f) << "once, though both drivers";
        EXPECT_TRUE(spawner->createVehicles) << "the next car";
        hit(g);  // it scrapes along the wall
        EXPECT_NEAR(bar->fillAmount, c.fill - 0.5f, 1e-5f) << "once per vehicle";
    }
    EXPECT_EQ(count->text, "2") << "escapes are not destroyed vehicles";
    EXPECT_FALSE(end->ended());
}

TEST_F(EscapeZoneTest, ADestroyedCarNoLongerEscapes) {
    GameObject& g = car("Car");
    g.getComponent<CarEngine>()->destroyTank->DestroyedTank();
    EXPECT_EQ(count->text, "1");
    // Destroying the car already asked for the next one, so the flag is cleared to show that the
    // hit adds no request.
    spawner->createVehicles = false;
    hit(g);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1);
    EXPECT_FALSE(spawner->createVehicles);
    g.getComponent<CarEngine>()->destroyTank->DestroyedTank();
    EXPECT_EQ(count->text, "1") << "a wreck is counted once";
}

// The count goes 2, 1, 0: the first wreck asks for another car, the second ends the level as won
// instead.
TEST_F(EscapeZoneTest, TheLastDestroyedVehicleWinsAndAnEmptyBarLoses) {
    car("A").getComponent<CarEngine>()->destroyTank->DestroyedTank();
    EXPECT_TRUE(spawner->createVehicles);
    EXPECT_FALSE(end->ended());
    spawner->createVehicles = false;
    car("B").getComponent<CarEngine>()->destroyTank->DestroyedTank();
    EXPECT_EQ(count->text, "0");
    EXPECT_FALSE(spawner->createVehicles) << "no car after the last";
    EXPECT_TRUE(end->ended());
    EXPECT_TRUE(end->IsGameComplete);
}

// The bar goes 1, 0.5, 0, which floats hold exactly; the second drain takes the branch for 0 or
// below, so the level is lost and no car is sent.
TEST_F(EscapeZoneTest, TwoEscapesEmptyTheBarAndLoseTheLevel) {
    hit(car("A"));
    EXPECT_FALSE(end->ended());
    spawner->createVehicles = false;
    hit(car("B"));
    EXPECT_LE(bar->fillAmount, 0);
    EXPECT_TRUE(end->ended());
    EXPECT_FALSE(end->IsGameComplete);
    EXPECT_FALSE(spawner->createVehicles) << "no car once the level is lost";
}

}  // namespace
}  // namespace game
