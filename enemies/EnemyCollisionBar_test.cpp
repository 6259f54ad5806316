// The enemies' goal zone: a live soldier reaching it dies there once, counted and filling the
// mission bar; a dead one is ignored; the bar button from 0.6, the lost mission at 1.
#include "enemies/EnemyCollisionBar.h"

#include <gtest/gtest.h>

#include "content/missions/MissionEnd.h"
#include "content/soldiers/Soldier.h"
#include "content/testing/GameTest.h"
#include "enemies/CharacterStats.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "missions/BarForCompletingAndOverGame.h"
#include "missions/ButtonController.h"
#include "missions/GameOverAndCompleteHandler.h"

namespace game {
namespace {

// The tests call onTriggerEnter on the zone themselves, with soldiers placed at z 30 while the
// zone stands at z 20, so each count comes from a known call. The pointers are filled by build(),
// which each test calls first; the objects belong to the scene.
class GoalZoneTest : public content::testing::GameTest {
public:
    EnemyCollisionBar* zone = nullptr;
    engine::Image* bar = nullptr;
    engine::GameObject* button = nullptr;
    const engine::GameObject* templ = nullptr;

    void build() {
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            floorBox(s, "Ground", {0, -0.5f, 0}, {50, 1, 50});
            engine::GameObject& hud = s.create("HUD");
            button = &s.create("Earn Bar", &hud);
            button->setActive(false);
            hud.addComponent<ButtonController>().EarnBarButtonObj = button;
            engine::GameObject& barObj = s.create("Bar", &hud);
            bar = &barObj.addComponent<engine::Image>();
            // Neither 0 nor full, so the first test can see that the bar is left alone at first
            // and emptied later.
            bar->fillAmount = 0.7f;
            engine::GameObject& holder = s.create("Mission Bar");
            holder.addComponent<BarForCompletingAndOverGame>().Bar = &barObj;
            // Starts hidden, so finding it active after build() shows that it was switched on
            // meanwhile.
            holder.setActive(false);
            engine::GameObject& z = s.create("Goal Zone");
            z.transform().setPosition({0, 1, 20});
            z.addComponent<engine::BoxCollider>().setIsTrigger(true);
            zone = &z.addComponent<EnemyCollisionBar>();
            zone->BarGameOverAndComplete = &holder;
            // One soldier's share: a single count gives 0.5, a double one would give 1, and 0.5
            // stays under the button's 0.6.
            zone->fillAmount = 0.5f;
            templ = &content::soldiers::buildSoldierTemplate(s, content::soldiers::Side::Enemy);
            content::missions::addLevelEnd(s, {});
        }));
        frames(1);
    }
    // Returns the soldier after one frame has run, so tests meet it as a running object and not as
    // a fresh copy.
    engine::GameObject& soldierAt(const engine::Vec3& at) {
        engine::GameObject& g = engine.instantiate(*templ, at, engine::Quat::identity());
        frames(1);
        return g;
    }
    /// Every body-part collider of the soldier that the zone knows it by.
    std::vector<engine::Collider*> parts(engine::GameObject& g) {
        std::vector<engine::Collider*> out;
        // The receiver is looked up by class name, which keeps its header out of this folder's
        // test.
        for (auto* c : g.getComponentsInChildren<engine::Collider>())
            if (c->gameObject().getComponent(soldier::kHitBodyClass)) out.push_back(c);
        return out;
    }
};

TEST_F(GoalZoneTest, TheBarEmptiesASecondAfterTheStartAndTheHolderShows) {
    build();
    EXPECT_TRUE(zone->BarGameOverAndComplete->activeSelf());
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.7f);
    // A little over the one second, so that frame rounding cannot leave the bar unemptied.
    seconds(1.1f);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0);
}

TEST_F(GoalZoneTest, ALiveSoldierIsCountedOnceWhateverItsCollidersAndFillsTheBar) {
    build();
    seconds(1.1f);
    engine::GameObject& g = soldierAt({0, 0, 30});
    const auto cols = parts(g);
    // Two parts are needed: cols[1] is read below, and a single collider would prove nothing about
    // counting once.
    ASSERT_GE(cols.size(), size_t(2));
    zone->onTriggerEnter(*cols[0]);
    zone->onTriggerEnter(*cols[1]);
    auto* stats = g.getComponent<CharacterStats>();
    EXPECT_FLOAT_EQ(stats->health, 0);
    EXPECT_TRUE(stats->NoDeadSound);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.5f) << "two colliders, one soldier";
    EXPECT_FALSE(button->activeSelf()) << "below 0.6";
}

TEST_F(GoalZoneTest, ADeadSoldierIsIgnored) {
    build();
    seconds(1.1f);
    engine::GameObject& g = soldierAt({0, 0, 30});
    // Killed by hand before it touches the zone, so a filled bar could only come from counting a
    // dead soldier.
    g.getComponent<CharacterStats>()->health = 0;
    zone->onTriggerEnter(*parts(g)[0]);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0);
}

TEST_F(GoalZoneTest, TheButtonShowsFrom06AndAFullBarLosesTheMission) {
    build();
    seconds(1.1f);
    // From an empty bar one soldier brings it exactly to the button's threshold, 0 + 0.6.
    zone->fillAmount = 0.6f;
    zone->onTriggerEnter(*parts(soldierAt({0, 0, 30}))[0]);
    EXPECT_TRUE(button->activeSelf());
    auto* end = GameOverAndCompleteHandler::Instance.get();
    ASSERT_NE(end, nullptr);
    EXPECT_FALSE(end->ended());
    zone->fillAmount = 0.4f;
    // A second soldier is needed because the first died in the zone and would be ignored; 0.6 +
    // 0.4 makes the bar full.
    zone->onTriggerEnter(*parts(soldierAt({3, 0, 30}))[0]);
    EXPECT_TRUE(end->ended()) << "at 1";
}

}  // namespace
}  // namespace game
