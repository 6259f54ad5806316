// The mission root builder's contracts: the controller and the soldier counter on one object,
// the wave records over the spawn points, the timer with its text, the read-out under its
// label, the bar's filled image; and the layout of an objective panel's entries.
#include "content/missions/MissionRoot.h"

#include <gtest/gtest.h>

#include "content/testing/GameTest.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Marker.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "missions/BarForCompletingAndOverGame.h"
#include "missions/EnemyCount.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"
#include "missions/TimerClass.h"

namespace content::missions {
namespace {

using engine::GameObject;

class MissionRootTest : public content::testing::GameTest {};

// Builds a root with two waves, a marker, a bar and a target, then switches it on and runs one
// frame. The builder's own settings are checked along with the total and the texts, which the
// counter fills in once it has started.
TEST_F(MissionRootTest, TheRootCarriesTheControllerTheCounterAndItsOwnReadouts) {
    // Declared outside the lambda, since the checks need these pointers after the scene has been
    // built.
    KillAllRoot r;
    GameObject* marker = nullptr;
    // An ASSERT, because the callback fills the pointers used below and going on after a failed
    // build could dereference null.
    ASSERT_TRUE(scene([&](engine::Scene& s) {
        GameObject& a = s.create("A");
        GameObject& b = s.create("B");
        GameObject& c = s.create("C");
        GameObject& t = s.createTemplate("Soldier");
        marker = &buildEnemyMarkerTemplate(s);
        r = buildKillAllRoot(s, {.name = "Mission",
                                 .waves = {{&a}, {&b, &c}},
                                 .delay = 0.5f,
                                 .templates = {&t},
                                 .marker = marker,
                                 .bar = true});
        addTarget(s, r, "Hostage", {0, 0, 2});
    }));
    // Has to come before the setActive call, which ends the state being checked.
    EXPECT_FALSE(r.root->activeInHierarchy());  // the director switches it on
    r.root->setActive(true);
    // One frame lets the counter start and read the waves.
    frames(1);

    ASSERT_EQ(r.controller->enemiesInstantiation.size(), 2u);
    EXPECT_EQ(r.controller->enemiesInstantiation[1].PositionsOfInstantiation.size(), 2u);
    EXPECT_FLOAT_EQ(r.controller->enemiesInstantiation[1].DelayBetweenInstantation, 0.5f);
    EXPECT_EQ(r.controller->InstantiateEnemyObj.size(), 1u);
    EXPECT_FALSE(r.controller->enabled());  // the briefing's end enables it
    EXPECT_EQ(r.controller->SimpleEnemyHUD.get(), marker);
    EXPECT_NE(marker->getComponent<engine::Marker>(), nullptr);
    ASSERT_TRUE(r.controller->TargetOtherThenPlayer);
    EXPECT_EQ(r.controller->TargetOtherThenPlayer->name(), "Hostage");

    EXPECT_EQ(&r.counter->gameObject(), r.root);
    EXPECT_TRUE(r.counter->KillAllEnemies);
    EXPECT_TRUE(r.counter->EnemyLeftTextEnableOrDisable);
    // One point in the first wave and two in the second make 3, counted although the controller is
    // still disabled.
    EXPECT_EQ(r.counter->Counter, 3);  // the spawn points of both waves
    ASSERT_NE(r.enemyLeft, nullptr);
    EXPECT_EQ(r.enemyLeft->gameObject().name(), kEnemyLeft);
    EXPECT_EQ(r.enemyLeft->text, "3");
    // The label is reached as the parent of the number, so this checks the nesting as well as the
    // text, which the counter sets rather than the builder.
    EXPECT_EQ(r.enemyLeft->gameObject().parent()->getComponent<engine::Text>()->text,
              game::EnemyCount::kLabel);

    ASSERT_TRUE(r.controller->Timer);
    EXPECT_EQ(r.controller->Timer->name(), kTimer);
    EXPECT_EQ(r.timer->txt.get(), r.controller->Timer->getComponent<engine::Text>());
    // ownTimer is left at its default of 0, so the timer stays off even though the root above it
    // is now on.
    EXPECT_FALSE(r.controller->Timer->activeInHierarchy());  // the controller shows it
    EXPECT_EQ(r.timer->ObjInstantiateZombiesForKillingFriendlyPlayer.get(), r.zombies);
    EXPECT_FALSE(r.zombies->activeInHierarchy());

    ASSERT_NE(r.bar, nullptr);
    EXPECT_EQ(r.controller->BarGameOverAndComplete.get(), &r.bar->gameObject());
    ASSERT_TRUE(r.bar->Bar);
    auto* fill = r.bar->Bar->getComponent<engine::Image>();
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->type, engine::ImageType::Filled);
    EXPECT_FLOAT_EQ(fill->fillAmount, kBarFull);
}

// Two entries are enough to show both the fixed order of an entry's children and the step down
// from one entry to the next.
TEST_F(MissionRootTest, APanelEntryHasItsDoneMarkAtChildOneAndThePanelAsGrandparent) {
    GameObject *panel = nullptr, *first = nullptr, *second = nullptr;
    ASSERT_TRUE(scene([&](engine::Scene& s) {
        GameObject& canvas = s.create("Canvas");
        panel = &buildObjectivePanel(s, canvas, "Objectives");
        first = &addPanelEntry(s, *panel, "Kill", "Kill the gunners");
        second = &addPanelEntry(s, *panel, "Cameras", "Destroy the cameras");
    }));
    for (GameObject* entry : {first, second}) {
        SCOPED_TRACE(entry->name());
        ASSERT_NE(entry->child(1), nullptr);
        // Asks for the mark's own switch: the panel above is off too, so activeInHierarchy would
        // be false whatever the mark's state.
        EXPECT_FALSE(entry->child(1)->activeSelf());
        // The path is entry, list, panel; an entry hung straight from the panel would fail here.
        EXPECT_EQ(entry->parent()->parent(), panel);
    }
    EXPECT_FALSE(panel->activeSelf());  // a counter shows it
    // One under the other.
    EXPECT_GT(first->getComponent<engine::RectTransform>()->anchoredPosition.y,
              second->getComponent<engine::RectTransform>()->anchoredPosition.y);
}

}  // namespace
}  // namespace content::missions
