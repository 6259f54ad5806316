// The enemy manager on the game test world: the budgeted selection and its wrap, gone
// entries, the override list and RunUpdate, the shout decision, the freeze, the cycle that a
// lost level stops, and the second ticker.
#include "enemies/EnemiesManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "content/testing/GameTest.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyAI_Optimization.h"
#include "enemies/EnemyNames.h"
#include "enemies/PlayerSide.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/TempGameManager.h"

namespace game {
namespace {

// Sets up soldiers that have started and listed themselves, with the cycle halted, so a test calls
// Select and TickPass itself and sees the state between them.
class ManagerTest : public content::testing::GameTest {
protected:
    std::vector<EnemyAI*> soldiers;
    CharacterStats* player = nullptr;
    EnemyAI_Optimization* optimizer = nullptr;

    /// `count` enemy soldiers in a row 10 from a player record at the origin, `extra` of them
    /// under an EnemyAI_Optimization; the manager's own cycle is stopped so that each test
    /// drives it step by step.
    void build(int count, int underOptimizer = 0) {
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            s.create("End").addComponent<GameOverAndCompleteHandler>();
            player = &s.create("Player record").addComponent<CharacterStats>();
            engine::GameObject* group = nullptr;
            // The group is made before the soldiers because they get their parent on creation; the
            // first underOptimizer of them go under it.
            if (underOptimizer > 0) {
                group = &s.create("Optimized");
                optimizer = &group->addComponent<EnemyAI_Optimization>();
            }
            for (int i = 0; i < count; ++i) {
                engine::GameObject& g =
                    s.create("Soldier " + std::to_string(i), i < underOptimizer ? group : nullptr);
                // Soldier i stands at x = i, so even soldier 6 is less than 12 from the origin.
                // The tests count on these places being within ActiveRange.
                g.transform().setPosition({float(i), 0, 10});
                g.addComponent<engine::Animator>();
                g.addComponent<CharacterStats>();
                soldiers.push_back(&g.addComponent<EnemyAI>());
            }
        }));
        CharacterStats* p = player;
        // Select measures range from this record. Without it, and without a mounted gun, it would
        // choose nobody.
        PlayerSide::of(engine)->rigStats = [p] { return p; };
        // While this is false Select ignores distance, which would hide the range test.
        TempGameManager::CutsceneOver = true;
        EnemiesManager::GetInstance(engine);
        frames(1);  // the soldiers start and list themselves
        // The manager's start has launched the cycle, which may already have selected. It is
        // stopped first, then the index and the list are reset so every test begins at soldier 0.
        manager().stopAllRoutines();
        manager().enemyIndex = 0;
        manager().toTick.clear();
    }
    EnemiesManager& manager() { return *EnemiesManager::instance.get(); }
    /// Indices into `soldiers` of the manager's tick list.
    std::vector<int> chosen() {
        // Filled in the order of toTick, so comparing the result also checks the order of ticking.
        std::vector<int> out;
        for (const auto& e : manager().toTick)
            for (size_t i = 0; i < soldiers.size(); ++i)
                if (e.get() == soldiers[i]) out.push_back(int(i));
        return out;
    }
    /// Marks every soldier unticked (a tick within range sets EnemyInRange).
    void untick() {
        // Tests set the pointer of a destroyed soldier to null, hence the check.
        for (EnemyAI* ai : soldiers)
            if (ai) ai->EnemyInRange = false;
    }
};

TEST_F(ManagerTest, WithNoSoldiersTheCycleTicksNothingAndClearsTheShoutFlag) {
    build(0);
    // Both flags start out true so that clearing them can be seen. With no soldier holding a
    // target, Select takes the branch that resets them.
    manager().AttackSoundOrNot = true;
    EnemyAI::AttackingSound = true;
    manager().Select();
    manager().TickPass();
    EXPECT_TRUE(manager().toTick.empty());
    EXPECT_FALSE(manager().AttackSoundOrNot);
    EXPECT_FALSE(EnemyAI::AttackingSound);
    EXPECT_TRUE(manager().StartSound);
}

TEST_F(ManagerTest, SevenAtBudgetFiveLookAtFiveThenTwoThenWrap) {
    build(7);
    manager().Select();
    EXPECT_EQ(chosen(), (std::vector<int>{0, 1, 2, 3, 4}));
    // The index stands at 5. Two slots take soldiers 5 and 6, the third finds the end, sets the
    // index to 0 and stops, so a cycle never runs on into the start of the list.
    manager().Select();
    EXPECT_EQ(chosen(), (std::vector<int>{5, 6})) << "the end of the list ends the selection";
    EXPECT_EQ(manager().enemyIndex, 0);
    manager().Select();
    EXPECT_EQ(chosen(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(ManagerTest, OutOfRangeAfterTheBriefingIsLookedAtButNotChosen) {
    build(3);
    manager().enemyBudget = 2;
    // Past the range, so with a budget of 2 the second slot is spent on this soldier and soldier 2
    // is not reached in its stead.
    soldiers[1]->transform().setPosition({0, 0, EnemyAI::ActiveRange + 5});
    manager().Select();
    EXPECT_EQ(chosen(), (std::vector<int>{0}));
    EXPECT_EQ(manager().enemyIndex, 2) << "a slot not chosen still advances";
    TempGameManager::CutsceneOver = false;
    // The first selection left the index at 2; without the reset this one would start at soldier
    // 2.
    manager().enemyIndex = 0;
    manager().Select();
    EXPECT_EQ(chosen(), (std::vector<int>{0, 1})) << "during the briefing every soldier runs";
}

TEST_F(ManagerTest, NoPlayerAndNoMountedGunChoosesNobody) {
    build(3);
    manager().enemyBudget = 2;
    // With no rig record and no mounted gun there is no point to measure from, so each slot moves
    // the index on and chooses nothing.
    PlayerSide::of(engine)->rigStats = nullptr;
    manager().Select();
    EXPECT_TRUE(chosen().empty());
    EXPECT_EQ(manager().enemyIndex, 2) << "skipped slots still advance";
}

TEST_F(ManagerTest, GoneEntriesAreDroppedAndTheSelectionKeepsItsPlace) {
    build(7);
    manager().Select();  // 0..4; the next cycle starts at soldier 5
    engine.destroy(soldiers[1]->gameObject());
    engine.destroy(soldiers[5]->gameObject());
    frames(1);  // removed at the frame's end, without their kill bookkeeping
    soldiers[1] = soldiers[5] = nullptr;
    // Select has not run since the two were destroyed, so their empty entries are still in the
    // list when both calls walk it.
    manager().FreezeEnemies();  // gone entries are skipped, not touched
    manager().UnFreezeEnemies();
    // One gone entry lies before index 5, so the index becomes 4. The remaining list is 0, 2, 3,
    // 4, 6, whose entry 4 is soldier 6; then the end is reached.
    manager().Select();
    EXPECT_EQ(manager().AllEnemies.size(), 5u) << "an emptied list lets the waves go on";
    EXPECT_EQ(chosen(), (std::vector<int>{6}));
}

TEST_F(ManagerTest, ABudgetOfNoneTicksOnlyTheOverrideListAndSaysSoOnce) {
    build(3);
    manager().enemyBudget = 0;
    manager().overrideUpdateOrder = {soldiers[2]};
    untick();
    // Two cycles, because a single one could not show that the warning is held back the second
    // time.
    for (int i = 0; i < 2; ++i) {
        manager().Select();
        manager().TickPass();
    }
    EXPECT_TRUE(chosen().empty());
    EXPECT_FALSE(soldiers[0]->EnemyInRange);
    EXPECT_TRUE(soldiers[2]->EnemyInRange);
    int lines = 0;
    for (const auto& l : engine.log().last(20))
        if (l.text.find("only the override list") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

TEST_F(ManagerTest, ASoldierSwitchedOffIsNotTickedFromEitherList) {
    build(3);
    manager().overrideUpdateOrder = {soldiers[2]};
    soldiers[1]->gameObject().setActive(false);
    soldiers[2]->gameObject().setActive(false);
    // Selection does not look at whether an object is switched on, so soldier 1 is still chosen;
    // TickPass is what passes over it.
    manager().Select();
    untick();
    manager().TickPass();
    EXPECT_TRUE(soldiers[0]->EnemyInRange);
    EXPECT_FALSE(soldiers[1]->EnemyInRange) << "chosen, but switched off";
    EXPECT_FALSE(soldiers[2]->EnemyInRange) << "in the override list, but switched off";
    soldiers[1]->gameObject().setActive(true);
    untick();
    // No new selection is made: the same list is ticked again, so switching the object back on is
    // enough.
    manager().TickPass();
    EXPECT_TRUE(soldiers[1]->EnemyInRange) << "ticked again once back on";
}

TEST_F(ManagerTest, AClearedRunUpdateSkipsTheOverrideListOnce) {
    build(7);
    // Soldier 6 is only in the override list, as the budget of 5 ends at soldier 4. Soldier 0 is
    // in both and must still be ticked when the override list is skipped.
    manager().overrideUpdateOrder = {soldiers[6], soldiers[0]};
    manager().Select();  // 0..4
    EnemiesManager::RunUpdate = false;
    untick();
    manager().TickPass();
    EXPECT_FALSE(soldiers[6]->EnemyInRange) << "skipped this pass";
    EXPECT_TRUE(soldiers[0]->EnemyInRange);
    // TickPass sets the flag again itself, so clearing it costs the override list exactly one
    // pass.
    EXPECT_TRUE(EnemiesManager::RunUpdate);
    untick();
    manager().TickPass();
    EXPECT_TRUE(soldiers[6]->EnemyInRange) << "ticked again at the next pass";
    EXPECT_TRUE(soldiers[0]->EnemyInRange) << "once more as a chosen soldier only";
}

TEST_F(ManagerTest, ASoldierLeavingTheOverrideListDuringItsTickIsSafe) {
    build(2);
    manager().enemyBudget = 0;
    // The entry ticked last leaves the list: the check reads past its end no more.
    manager().overrideUpdateOrder = {soldiers[0], soldiers[1]};
    soldiers[1]->target = player;
    engine.destroy(soldiers[1]->gameObject());
    frames(1);
    // Select is not called and build left toTick empty, so only the override loop can tick soldier
    // 0.
    manager().TickPass();
    EXPECT_TRUE(soldiers[0]->EnemyInRange);
}

TEST_F(ManagerTest, ShoutsNeedTwoEngagedSoldiers) {
    build(2);
    soldiers[0]->target = player;
    for (int cycle = 0; cycle < 3; ++cycle) {
        manager().enemyIndex = 0;
        // One selected soldier keeps toTick below the two entries TickPass asks for, so the flag
        // stays off even though this soldier has a target.
        manager().enemyBudget = 1;  // only soldier 0 is ticked: one engaged soldier
        manager().Select();
        manager().TickPass();
        EXPECT_FALSE(EnemyAI::AttackingSound) << "cycle " << cycle;
    }
    soldiers[1]->target = player;
    manager().enemyBudget = 2;
    manager().enemyIndex = 0;
    manager().Select();
    manager().TickPass();
    EXPECT_TRUE(manager().AttackSoundOrNot);
    manager().enemyIndex = 0;
    // Shouts lag by one cycle: the pass above set AttackSoundOrNot, and only this next selection
    // turns it into AttackingSound.
    manager().Select();
    EXPECT_TRUE(EnemyAI::AttackingSound);
    EXPECT_FALSE(manager().StartSound);
}

TEST_F(ManagerTest, FreezeStopsTicksAndAnimatorsUntilUnfrozen) {
    build(2);
    manager().FreezeEnemies();
    untick();
    // Frozen soldiers are still selected. What holds them is their own RunUpdate, not the
    // manager's flag of the same name, which concerns the override list.
    manager().Select();
    manager().TickPass();
    for (EnemyAI* ai : soldiers) {
        EXPECT_FALSE(ai->RunUpdate);
        EXPECT_FALSE(ai->EnemyInRange) << "a frozen tick does nothing";
        EXPECT_EQ(ai->getComponent<engine::Animator>()->speed, 0);
    }
    manager().UnFreezeEnemies();
    manager().enemyIndex = 0;
    manager().Select();
    manager().TickPass();
    for (EnemyAI* ai : soldiers) {
        EXPECT_TRUE(ai->EnemyInRange);
        EXPECT_EQ(ai->getComponent<engine::Animator>()->speed, 1);
    }
}

TEST_F(ManagerTest, CyclesRunByNameUntilALostLevelSwitchesTheManagerOff) {
    build(7);
    // build stopped the routine that start had launched, so it is launched again here by its
    // registered name.
    manager().startRoutine(method::kMyUpdate);
    frames(6);
    // Seven soldiers at a budget of 5 give selections of 5 and 2 in turn, so the list is filled
    // whichever cycle ran last.
    EXPECT_NE(manager().toTick.size(), 0u) << "cycles select";
    GameOverAndCompleteHandler::Instance->GameOverFunc();
    EXPECT_FALSE(manager().gameObject().activeSelf());
    // Emptied by hand so that any further selection would show up by filling it again.
    manager().toTick.clear();
    frames(6);
    EXPECT_TRUE(manager().toTick.empty()) << "no cycle runs once the object is off";
}

TEST_F(ManagerTest, TheDirectorLowersTheBudgetByName) {
    build(1);
    engine.createObject("Director").addComponent<TempGameManager>().enemyBudget();
    EXPECT_EQ(manager().enemyBudget, TempGameManager::kLowEnemyBudget);
}

TEST_F(ManagerTest, TheSecondTickerStartsAfterASecondAndSkipsGoneSoldiers) {
    // Soldiers 0 and 1 go under the optimizer and soldier 2 stays outside. The manager's cycle is
    // stopped, so a mark on soldier 0 can only come from the optimizer.
    build(3, 2);
    ASSERT_EQ(optimizer->Enemies.size(), 2u);
    engine.destroy(soldiers[1]->gameObject());
    frames(1);
    soldiers[1] = nullptr;
    untick();
    seconds(0.8f);
    EXPECT_FALSE(soldiers[0]->EnemyInRange) << "nothing before its first second";
    // Brings the wait to about 1.2 s, past the first second, after the check at 0.8 s found no
    // tick.
    seconds(0.4f);
    EXPECT_TRUE(soldiers[0]->EnemyInRange);
    EXPECT_FALSE(soldiers[2]->EnemyInRange) << "not under it, and the manager is stopped";
}

}  // namespace
}  // namespace game
