/*
 * Checks the retreat and the soldier overlay in a small scene. Each test fills posts and yard
 * before start(), which builds the soldiers and then runs yard, so yard can already use them. The
 * retreat test calls RetreatAction by hand and sets the soldier's position directly instead of
 * letting it walk; the overlay test runs frames to let the texts update.
 */
#include "enemies/RetreatBehavior.h"

#include <gtest/gtest.h>

#include "enemies/EnemyUI.h"
#include "enemies/LevelManager.h"
#include "enemies/SoldierToolkitTestWorld.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace game::testing {
namespace {

TEST_F(ToolkitTest, ARetreatTakesTheNearestFreePointCallsItsHelpThenLeaves) {
    // Declared outside the lambda, which captures by reference, so the checks after start() can
    // reach the objects made in it.
    LevelManager* lm = nullptr;
    engine::GameObject *nearPoint = nullptr, *farPoint = nullptr, *exit = nullptr;
    posts = {{"Runner", {0, 0, 0}}, {"Helper", {5, 0, 0}}};
    yard = [&](engine::Scene& s) {
        lm = &s.create("Level Manager").addComponent<LevelManager>();
        nearPoint = &s.create("Near Point");
        nearPoint->transform().setPosition({0, 0, 6});
        farPoint = &s.create("Far Point");
        farPoint->transform().setPosition({0, 0, 30});
        exit = &s.create("Exit");
        exit->transform().setPosition({-30, 0, 0});
        lm->retreatPositions.resize(2);
        // The far point comes first in the list, so picking the first entry would fail the test:
        // the squared distances from the runner are 900 and 36.
        lm->retreatPositions[0].retreatPosition = farPoint;
        lm->retreatPositions[1].retreatPosition = nearPoint;
        lm->retreatPositions[1].reinforcements.emplace_back(soldiers[1].ai);
    };
    start();
    EXPECT_EQ(LevelManager::GetInstance(), lm);
    auto& r = soldiers[0].root->addComponent<RetreatBehavior>();
    r.Init();
    r.exitLevelPositions.emplace_back(exit);
    r.RetreatAction();
    ASSERT_TRUE(r.hasAction);
    EXPECT_EQ(r.currentRetreatPosition, &lm->retreatPositions[1]);
    EXPECT_TRUE(lm->retreatPositions[1].inUse);
    // Puts the runner exactly on the near point: distance 0 is within kArrived, so the next call
    // handles the arrival.
    soldiers[0].root->transform().setPosition({0, 0, 6});
    r.RetreatAction();
    EXPECT_TRUE(lm->retreatPositions[1].visited);
    EXPECT_FALSE(r.hasAction);
    EXPECT_EQ(soldiers[1].stats->alertLevel, RetreatBehavior::kReinforcementAlert);
    EXPECT_EQ(soldiers[1].ai->aiStates, EnemyAI::AIstates::hastarget);

    // With both points visited no free one is left, so the next call picks the exit. That call
    // only sets the destination; the one after the move to (-30,0,0) finds the runner there and
    // switches it off.
    lm->retreatPositions[0].visited = true;
    r.RetreatAction();
    EXPECT_TRUE(r.exitLevel);
    soldiers[0].root->transform().setPosition({-30, 0, 0});
    r.RetreatAction();
    EXPECT_FALSE(soldiers[0].root->activeSelf());
    EXPECT_TRUE(engine.log().contains("Arriverdeci!"));
}

TEST_F(ToolkitTest, TheOverlayShowsTheSoldiersStateUnderTheCanvas) {
    posts = {{"Shown", {0, 0, 8}}};
    yard = [&](engine::Scene& s) {
        engine::GameObject& canvas = s.create("Overlay Canvas");
        canvas.setTag(std::string(EnemyUI::kCanvasTag));
        engine::GameObject& t = s.createTemplate("Overlay");
        for (const char* name : {"State", "Morale", "Suppression", "Stamina"})
            s.create(name, &t).addComponent<engine::Text>();
        // The prefab is assigned while the scene is being built, before any frame runs.
        soldiers[0].root->addComponent<EnemyUI>().enUIprefab = &t;
    };
    start();
    auto* ui = soldiers[0].root->getComponent<EnemyUI>();
    ASSERT_TRUE(ui->enUI);
    EXPECT_EQ(ui->enUI->parent()->tag(), EnemyUI::kCanvasTag);
    soldiers[0].ai->aiStates = EnemyAI::AIstates::cover;
    // The overlay text follows aiStates only when a frame runs, so one is needed between the
    // change and the check.
    frames(1);
    EXPECT_EQ(ui->textUI->text, "cover");
    EXPECT_TRUE(ui->morale->text.empty());
    ui->EnableDisableUI();
    frames(1);
    EXPECT_FALSE(ui->enUI->activeSelf());
}

}  // namespace
}  // namespace game::testing
